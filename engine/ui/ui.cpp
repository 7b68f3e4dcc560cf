#include "engine/ui/ui.h"

#include <algorithm>

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace hh::ui {

namespace {

void Collect(GameObject& go, Canvas* canvas, const glm::vec2& canvasSize, std::vector<DrawItem>& out) {
    if (!go.ActiveInHierarchy()) return;
    if (auto* rt = go.GetComponent<RectTransform>()) out.push_back(DrawItem{&go, canvas, rt->WorldRect(canvasSize)});
    for (size_t i = 0; i < go.ChildCount(); ++i) Collect(*go.Child(i), canvas, canvasSize, out);
}

bool BlocksPresses(const GameObject& go) {
    for (const GameObject* o = &go; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && !g->blocksRaycasts) return false;
    return true;
}

}  // namespace

std::vector<DrawItem> DrawOrder(Engine& engine, const glm::vec2& screenPixels) {
    std::vector<Canvas*> canvases;
    for (Scene* s : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        for (Canvas* c : s->FindObjectsOfType<Canvas>()) canvases.push_back(c);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<DrawItem> out;
    for (Canvas* c : canvases) {
        if (!c->IsActiveAndEnabled()) continue;
        Collect(c->gameObject(), c, c->CanvasSize(screenPixels), out);
    }
    return out;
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
    Button* b = HitTest(engine, p, screenPixels);
    if (!b) return false;
    b->Click();
    return true;
}

bool PressButton(Engine& engine, const std::string& name) {
    const glm::vec2 pixels = Canvas::ScreenPixels();
    for (const DrawItem& item : DrawOrder(engine, pixels)) {
        if (item.object->name != name) continue;
        Button* b = item.object->GetComponent<Button>();
        if (!b || !b->IsActiveAndEnabled()) continue;
        const glm::vec2 c = item.rect.Center();
        if (HitTest(engine, c, pixels) != b) return false;
        b->Click();
        return true;
    }
    return false;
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
