/*
 * Works out interface rectangles in canvas units from anchors, pivots and scales. A RectChain runs
 * from the canvas down, laying each rectangle out in its parent's unscaled one and setting the
 * scales aside as steps. Drawn then applies those steps, and WorldRect is Above, Enter and Drawn
 * in that order.
 */
#include "engine/ui/rect_transform.h"

#include <utility>

namespace hh {

namespace {
const RectTransform* ParentRectTransform(const GameObject& go) {
    for (GameObject* p = go.Parent(); p; p = p->Parent())
        if (auto* rt = p->GetComponent<RectTransform>()) return rt;
    return nullptr;
}

}  // namespace

// A 100-unit box with centred anchors and pivot in a 1280×720 parent has its pivot at (640, 360),
// so it spans (590, 310) to (690, 410).
UiRect RectTransform::LayOutIn(const UiRect& parent) const {
    const RectTransform& rt = *this;
    const glm::vec2 psize = parent.Size();
    const glm::vec2 amin = parent.min + psize * rt.anchorMin;
    const glm::vec2 amax = parent.min + psize * rt.anchorMax;
    const glm::vec2 size = (amax - amin) + rt.sizeDelta;
    const glm::vec2 anchorPoint = amin + (amax - amin) * rt.pivot;
    const glm::vec2 pivotPos = anchorPoint + rt.anchoredPosition;
    UiRect r;
    r.min = pivotPos - size * rt.pivot;
    r.max = r.min + size;
    return r;
}

UiRect RectTransform::LocalRect(const glm::vec2& canvasSize) const {
    const RectTransform* parent = ParentRectTransform(gameObject());
    // The parent counts as drawn here, scales included; just this object's own scale is left out.
    return LayOutIn(parent ? parent->WorldRect(canvasSize) : UiRect{glm::vec2(0.0f), canvasSize});
}

UiRect RectTransform::WorldRect(const glm::vec2& canvasSize) const {
    // Lay the chain out unscaled, then apply each scale about its own pivot, this
    // rectangle's first and the outermost last: a panel scaled to 0.3 shrinks with
    // everything on it.
    RectChain chain = RectChain::Above(gameObject(), canvasSize);
    chain.Enter(*this);
    return chain.Drawn();
}

RectChain RectChain::Above(const GameObject& go, const glm::vec2& canvasSize) {
    std::vector<const RectTransform*> above;  // nearest first
    for (const GameObject* p = go.Parent(); p; p = p->Parent())
        if (auto* rt = p->GetComponent<RectTransform>()) above.push_back(rt);
    RectChain chain{UiRect{glm::vec2(0.0f), canvasSize}, {}};
    for (auto it = above.rbegin(); it != above.rend(); ++it) chain.Enter(**it);
    return chain;
}

bool RectChain::Enter(const RectTransform& rt) {
    const UiRect own = rt.LayOutIn(unscaled);
    const glm::vec2 s(rt.gameObject().localScale.x, rt.gameObject().localScale.y);
    const bool pushed = s != glm::vec2(1.0f);
    // A scale of one adds no step, so a caller pops a step only on true, but must restore
    // `unscaled` itself either way.
    if (pushed) steps.push_back({own.min + own.Size() * rt.pivot, s});
    unscaled = own;
    return pushed;
}

UiRect RectChain::Drawn() const {
    UiRect r = unscaled;
    // A span of 590 to 690 scaled by 0.5 about 640 becomes 615 to 665; an outer 0.5 about 0 then
    // gives 307.5 to 332.5.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        r.min = it->pivot + (r.min - it->pivot) * it->scale;
        r.max = it->pivot + (r.max - it->pivot) * it->scale;
    }
    // A negative scale mirrors the rectangle; swapping keeps min below max, which Contains relies
    // on.
    if (r.min.x > r.max.x) std::swap(r.min.x, r.max.x);
    if (r.min.y > r.max.y) std::swap(r.min.y, r.max.y);
    return r;
}

}  // namespace hh
