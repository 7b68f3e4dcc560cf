#include "engine/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"

namespace hh {

void FocusScope::OnEnable() { engine().Session<ui::OpenedScopes>().scopes.push_back(Handle<FocusScope>(*this)); }

}  // namespace hh

namespace hh::ui {

struct Candidate {
    Button* button;
    glm::vec2 centre;  // canvas units
    glm::vec2 half;    // half its size, canvas units
};

struct TopPanel {
    GameObject* scope = nullptr;
    std::vector<Candidate> buttons;
};

namespace {

bool IsUnder(const GameObject& go, const GameObject& root) {
    for (const GameObject* o = &go; o; o = o->Parent())
        if (o == &root) return true;
    return false;
}

TopPanel FindTopPanel(Engine& engine) {
    const glm::vec2 pixels = Canvas::ScreenPixels();
    const std::vector<DrawItem> items = DrawOrder(engine, pixels);
    // The reachable buttons first, in drawing order: a press at the centre lands on them.
    std::vector<Candidate> reachable;
    for (const DrawItem& item : items) {
        Button* b = item.object->GetComponent<Button>();
        if (!b || !b->IsActiveAndEnabled() || !b->interactable) continue;
        const glm::vec2 c = item.rect.Center();
        if (HitTest(items, c) == b) reachable.push_back({b, c, 0.5f * item.rect.Size()});
    }
    TopPanel top;
    if (reachable.empty()) return top;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        GameObject& go = *it->object;
        const FocusScope* scope = go.GetComponent<FocusScope>();
        const bool isScope = (scope && scope->IsActiveAndEnabled()) ||
                             IsModalShade(*it, it->canvas->CanvasSize(pixels));
        if (!isScope) continue;
        for (const Candidate& c : reachable)
            if (IsUnder(c.button->gameObject(), go)) top.buttons.push_back(c);
        if (!top.buttons.empty()) {
            top.scope = &go;
            return top;
        }
    }
    return top;
}

bool Contains(const TopPanel& panel, const Button* b) {
    return std::any_of(panel.buttons.begin(), panel.buttons.end(),
                       [b](const Candidate& c) { return c.button == b; });
}

// The panel's first focus: its FocusScope's choice, else the top-left button.
Button* First(const TopPanel& panel) {
    if (const FocusScope* s = panel.scope ? panel.scope->GetComponent<FocusScope>() : nullptr)
        if (Button* b = s->firstFocus.get(); b && Contains(panel, b)) return b;
    const Candidate* best = nullptr;
    for (const Candidate& c : panel.buttons) {
        // Rows first (within a few units), then left to right.
        if (!best || c.centre.y > best->centre.y + 4.0f ||
            (std::abs(c.centre.y - best->centre.y) <= 4.0f && c.centre.x < best->centre.x))
            best = &c;
    }
    return best ? best->button : nullptr;
}

glm::vec2 Direction(FocusMove move) {
    switch (move) {
        case FocusMove::Up: return {0.0f, 1.0f};
        case FocusMove::Down: return {0.0f, -1.0f};
        case FocusMove::Left: return {-1.0f, 0.0f};
        case FocusMove::Right: return {1.0f, 0.0f};
    }
    return {0.0f, 0.0f};
}

Button* Explicit(const Button& from, FocusMove move) {
    switch (move) {
        case FocusMove::Up: return from.navigation.up.get();
        case FocusMove::Down: return from.navigation.down.get();
        case FocusMove::Left: return from.navigation.left.get();
        case FocusMove::Right: return from.navigation.right.get();
    }
    return nullptr;
}

}  // namespace

std::vector<Button*> FocusNavigator::Candidates(Engine& engine) {
    std::vector<Button*> out;
    for (const Candidate& c : FindTopPanel(engine).buttons) out.push_back(c.button);
    return out;
}

void FocusNavigator::Set(Button* button) {
    Button* old = focused_.get();
    if (old == button) return;
    if (old) old->SetFocused(false);
    focused_ = Handle<Button>(button);
    if (!button) return;
    button->SetFocused(true);
    std::erase_if(history_, [button](const Handle<Button>& h) { return !h || h.get() == button; });
    history_.push_back(Handle<Button>(button));
    constexpr size_t kHistory = 8;  // panels stack a few deep at most
    if (history_.size() > kHistory) history_.erase(history_.begin());
}

void FocusNavigator::Focus(Button& button) { Set(&button); }

void FocusNavigator::Clear() { Set(nullptr); }

void FocusNavigator::DropIfGone() {
    // A button only covered for a moment (a black screen between panels) keeps the
    // focus, so the ring comes back with the panel that comes up; a hidden one loses it.
    Button* b = focused_.get();
    if (b && !(b->IsActiveAndEnabled() && b->interactable)) Clear();
}

bool FocusNavigator::Move(Engine& engine, FocusMove move) {
    const TopPanel panel = FindTopPanel(engine);
    if (panel.buttons.empty()) {
        DropIfGone();
        return false;
    }
    Settle(panel);
    const Candidate* from = nullptr;
    for (const Candidate& c : panel.buttons)
        if (c.button == focused_.get()) from = &c;
    if (!from) {
        Set(First(panel));
        return true;
    }
    if (Button* to = Explicit(*from->button, move); to && Contains(panel, to)) {
        Set(to);
        return true;
    }
    const glm::vec2 d = Direction(move);
    const glm::vec2 side(d.y, -d.x);
    // First the nearest button ahead that shares the focused one's row (or column: their
    // spans across the move overlap), so a row of small buttons spread wide is never
    // jumped over for a button lined up further on. With none lined up, the nearest
    // ahead with sideways offsets counting double; with none ahead at all, the farthest
    // one behind (wrapping round), the best lined up first.
    const glm::vec2 sideAxis = glm::abs(side);
    auto linedUp = [&](const Candidate& c) {
        const float gap = std::abs(glm::dot(c.centre - from->centre, side));
        return gap < glm::dot(c.half, sideAxis) + glm::dot(from->half, sideAxis);
    };
    bool anyLinedUp = false;
    for (const Candidate& c : panel.buttons)
        if (c.button != from->button && glm::dot(c.centre - from->centre, d) > 1.0f && linedUp(c)) anyLinedUp = true;
    const Candidate* ahead = nullptr;
    const Candidate* wrap = nullptr;
    float bestAhead = std::numeric_limits<float>::max();
    float bestWrap = std::numeric_limits<float>::max();
    for (const Candidate& c : panel.buttons) {
        if (c.button == from->button) continue;
        const glm::vec2 v = c.centre - from->centre;
        const float along = glm::dot(v, d);
        const float across = std::abs(glm::dot(v, side));
        if (along > 1.0f) {
            if (anyLinedUp && !linedUp(c)) continue;
            const float score = anyLinedUp ? along + 0.01f * across : along + 2.0f * across;
            if (score < bestAhead) bestAhead = score, ahead = &c;
        } else if (along < -1.0f) {
            const float score = along + 2.0f * across;  // most negative along wins
            if (score < bestWrap) bestWrap = score, wrap = &c;
        }
    }
    if (const Candidate* to = ahead ? ahead : wrap) Set(to->button);
    return true;
}

bool FocusNavigator::Submit(Engine& engine) {
    const TopPanel panel = FindTopPanel(engine);
    if (panel.buttons.empty()) {
        DropIfGone();
        return false;
    }
    Button* b = Settle(panel);
    if (!b) {
        Set(First(panel));
        return true;
    }
    // A press often opens a panel (a confirmation over a settings card): the next
    // refresh looks for it at once, so the keys land on its buttons straight away.
    framesSinceCheck_ = kCheckEveryFrames;
    b->Click();
    return true;
}

bool FocusNavigator::Back(Engine& engine) {
    const TopPanel panel = FindTopPanel(engine);
    const FocusScope* scope = panel.scope ? panel.scope->GetComponent<FocusScope>() : nullptr;
    if (!scope || !scope->onBack) return false;
    // Copied: the handler may hide or destroy the panel.
    const auto back = scope->onBack;
    back();
    return true;
}

void FocusNavigator::Refresh(Engine& engine) {
    Button* b = focused_.get();
    if (!b) {
        if (!history_.empty()) history_.clear();
        return;
    }
    // A panel opening over the focused button is looked for a few times a second, not
    // every frame: the search walks the whole interface. Keys check at once anyway.
    const bool shown = b->IsActiveAndEnabled() && b->interactable;
    if (shown && ++framesSinceCheck_ < kCheckEveryFrames) return;
    framesSinceCheck_ = 0;
    const TopPanel panel = FindTopPanel(engine);
    if (Contains(panel, b)) return;
    if (panel.buttons.empty()) {
        DropIfGone();
        return;
    }
    if (!Settle(panel)) Set(First(panel));
}

Button* FocusNavigator::Settle(const TopPanel& panel) {
    Button* b = focused_.get();
    if (!b) return nullptr;  // the first key only shows the ring
    if (Contains(panel, b)) return b;
    // The panel holding the focus closed (or is closing) since the last refresh: the
    // focus goes back to where it was on the panel now on top, and the key acts from
    // there rather than being spent on finding it.
    for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
        if (Button* h = it->get(); h && Contains(panel, h)) {
            Set(h);
            return h;
        }
    }
    return nullptr;
}

}  // namespace hh::ui
