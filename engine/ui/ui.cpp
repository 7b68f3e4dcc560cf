#include "engine/ui/ui.h"

#include <algorithm>

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace hh::ui {

glm::vec2 LossyScale(const GameObject& go) {
    glm::vec2 scale(1.0f);
    for (const GameObject* o = &go; o; o = o->Parent())
        if (o->GetComponent<RectTransform>()) scale *= glm::abs(glm::vec2(o->localScale));
    return scale;
}

namespace {

// Laying out a canvas's tree top down, each rectangle once, with the same sums as
// RectTransform::WorldRect.
void Collect(GameObject& go, Canvas* canvas, RectChain& chain, std::vector<DrawItem>& out) {
    if (!go.ActiveInHierarchy()) return;
    const UiRect above = chain.unscaled;
    bool pushed = false;
    if (auto* rt = go.GetComponent<RectTransform>()) {
        pushed = chain.Enter(*rt);
        out.push_back(DrawItem{&go, canvas, chain.Drawn()});
    }
    for (size_t i = 0; i < go.ChildCount(); ++i) Collect(*go.Child(i), canvas, chain, out);
    if (pushed) chain.steps.pop_back();
    chain.unscaled = above;
}

bool BlocksPresses(const GameObject& go) {
    for (const GameObject* o = &go; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && !g->blocksRaycasts) return false;
    return true;
}

// Where a canvas stands in a walk of the scenes (the active scene, then the
// survivors; each object's components before its children): the scene, the index of
// every object from the root down, the component's index last (below any child's).
std::vector<int> WalkPosition(const Canvas& c, int sceneRank) {
    std::vector<int> path;
    const GameObject& go = c.gameObject();
    const auto& comps = go.Components();
    int comp = 0;
    while (comp < int(comps.size()) && comps[size_t(comp)].get() != &c) ++comp;
    path.push_back(comp - (1 << 20));
    for (const GameObject* o = &go; o; o = o->Parent()) path.push_back(o->SiblingIndex());
    path.push_back(sceneRank);
    std::reverse(path.begin(), path.end());
    return path;
}

// The canvases of the engine's two scenes in walk order, shown or not. Kept until a
// canvas is made or destroyed, an object moves in the hierarchy or the scene changes.
const std::vector<Canvas*>& CanvasesInWalkOrder(Engine& engine) {
    struct Kept {
        const Engine* engine = nullptr;
        const Scene* scene = nullptr;
        uint64_t canvases = 0, moves = 0;
        bool valid = false;
        std::vector<Canvas*> order;
    };
    static Kept kept;
    const Scene* active = &engine.ActiveScene();
    const Scene* persistent = &engine.PersistentScene();
    if (kept.valid && kept.engine == &engine && kept.scene == active && kept.canvases == Canvas::AllVersion() &&
        kept.moves == GameObject::HierarchyMoves())
        return kept.order;
    std::vector<std::pair<std::vector<int>, Canvas*>> placed;
    for (Canvas* c : Canvas::All()) {
        if (!c->HasObject()) continue;
        const Scene* s = c->gameObject().GetScene();
        if (s != active && s != persistent) continue;
        placed.emplace_back(WalkPosition(*c, s == active ? 0 : 1), c);
    }
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    kept.order.clear();
    for (auto& p : placed) kept.order.push_back(p.second);
    kept.engine = &engine;
    kept.scene = active;
    kept.canvases = Canvas::AllVersion();
    kept.moves = GameObject::HierarchyMoves();
    kept.valid = true;
    return kept.order;
}

}  // namespace

std::vector<DrawItem> DrawOrder(Engine& engine, const glm::vec2& screenPixels) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : CanvasesInWalkOrder(engine))
        if (c->IsActiveAndEnabled()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<DrawItem> out;
    for (Canvas* c : canvases) {
        RectChain chain = RectChain::Above(c->gameObject(), c->CanvasSize(screenPixels));
        Collect(c->gameObject(), c, chain, out);
    }
    return out;
}

bool IsModalShade(const DrawItem& item, const glm::vec2& canvasSize) {
    const auto* g = item.object->GetComponent<Graphic>();
    if (!g || !g->raycastTarget || !g->IsActiveAndEnabled()) return false;
    constexpr float kSlack = 1.0f;  // canvas units
    return item.rect.min.x <= kSlack && item.rect.min.y <= kSlack && item.rect.max.x >= canvasSize.x - kSlack &&
           item.rect.max.y >= canvasSize.y - kSlack;
}

bool CoveredByModal(Engine& engine, const Canvas& canvas) {
    const glm::vec2 pixels = Canvas::ScreenPixels();
    const std::vector<DrawItem> items = DrawOrder(engine, pixels);
    // Past the canvas's own items; a hidden canvas stands before the first one drawn above it.
    size_t from = 0;
    bool drawn = false;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].canvas == &canvas) from = i + 1, drawn = true;
    if (!drawn)
        while (from < items.size() && items[from].canvas->sortingOrder <= canvas.sortingOrder) ++from;
    for (size_t i = from; i < items.size(); ++i)
        if (items[i].canvas != &canvas && IsModalShade(items[i], items[i].canvas->CanvasSize(pixels)) &&
            BlocksPresses(*items[i].object))
            return true;
    return false;
}

Button* HitTest(Engine& engine, const glm::vec2& canvasPoint, const glm::vec2& screenPixels) {
    return HitTest(DrawOrder(engine, screenPixels), canvasPoint);
}

Button* HitTest(const std::vector<DrawItem>& items, const glm::vec2& canvasPoint) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        GameObject& go = *it->object;
        if (!it->rect.Contains(canvasPoint) || !BlocksPresses(go)) continue;
        Button* b = go.GetComponent<Button>();
        if (b && b->IsActiveAndEnabled() && b->interactable) return b;
        // A graphic that catches presses covers whatever lies beneath it, unless it
        // belongs to a button further up (the label inside a button).
        auto* g = go.GetComponent<Graphic>();
        if (g && g->raycastTarget && g->IsActiveAndEnabled()) {
            if (Button* owner = go.GetComponentInParent<Button>())
                if (owner->IsActiveAndEnabled() && owner->interactable) return owner;
            return nullptr;
        }
    }
    return nullptr;
}

bool ClickAt(Engine& engine, const glm::vec2& pixel, const glm::vec2& screenPixels) {
    auto items = DrawOrder(engine, screenPixels);
    if (items.empty()) return false;
    // Canvases share one scale rule, so any canvas converts the pixel.
    const glm::vec2 p = items.front().canvas->ScreenToCanvas(pixel, screenPixels);
    Button* b = HitTest(items, p);
    if (!b) return false;
    b->Click();
    return true;
}

bool PressButton(Engine& engine, const std::string& name) {
    const glm::vec2 pixels = Canvas::ScreenPixels();
    const std::vector<DrawItem> items = DrawOrder(engine, pixels);
    for (const DrawItem& item : items) {
        if (item.object->name != name) continue;
        Button* b = item.object->GetComponent<Button>();
        if (!b || !b->IsActiveAndEnabled()) continue;
        const glm::vec2 c = item.rect.Center();
        if (HitTest(items, c) != b) return false;
        b->Click();
        return true;
    }
    return false;
}

void SetClosing(GameObject& panel, bool closing) {
    CanvasGroup* group = panel.GetComponent<CanvasGroup>();
    if (!group) {
        if (!closing) return;  // never closed: it blocks as it always did
        group = &panel.AddComponent<CanvasGroup>();
    }
    group->blocksRaycasts = !closing;
}

float Alpha(const GameObject& go) {
    if (auto* g = go.GetComponent<CanvasGroup>()) return g->alpha;
    if (auto* gr = go.GetComponent<Graphic>()) return gr->color.a;
    return 1.0f;
}

Tweens::Ref FadeAlpha(Engine& engine, GameObject& go, float to, float duration) {
    if (auto* g = go.GetComponent<CanvasGroup>()) {
        Handle<CanvasGroup> h(g);
        return engine.tweens.Value(
            *g, [h] { return h->alpha; }, [h](float a) { h->alpha = a; }, to, duration);
    }
    if (auto* gr = go.GetComponent<Graphic>()) {
        Handle<Graphic> h(gr);
        return engine.tweens.Value(
            *gr, [h] { return h->color.a; }, [h](float a) { h->color.a = a; }, to, duration);
    }
    // Nothing to fade: a tween on the object that changes nothing keeps callers simple.
    return engine.tweens.Value(
        go, [] { return 0.0f; }, [](float) {}, 0.0f, duration);
}

}  // namespace hh::ui
