#include "engine/ui/rect_transform.h"

namespace hh {

namespace {
const RectTransform* ParentRectTransform(const GameObject& go) {
    for (GameObject* p = go.Parent(); p; p = p->Parent())
        if (auto* rt = p->GetComponent<RectTransform>()) return rt;
    return nullptr;
}

}  // namespace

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

namespace {

UiRect Layout(const RectTransform& rt, const UiRect& parent) { return rt.LayOutIn(parent); }

// The rectangle laid out with no scale anywhere up the chain.
UiRect Unscaled(const RectTransform& rt, const glm::vec2& canvasSize) {
    const RectTransform* parent = ParentRectTransform(rt.gameObject());
    return Layout(rt, parent ? Unscaled(*parent, canvasSize) : UiRect{glm::vec2(0.0f), canvasSize});
}
}  // namespace

UiRect RectTransform::LocalRect(const glm::vec2& canvasSize) const {
    const RectTransform* parent = ParentRectTransform(gameObject());
    return Layout(*this, parent ? parent->WorldRect(canvasSize) : UiRect{glm::vec2(0.0f), canvasSize});
}

UiRect RectTransform::WorldRect(const glm::vec2& canvasSize) const {
    // Lay the chain out unscaled, then apply each scale about its own pivot, this
    // rectangle's first and the outermost last: a panel scaled to 0.3 shrinks with
    // everything on it.
    UiRect r = Unscaled(*this, canvasSize);
    for (const RectTransform* rt = this; rt; rt = ParentRectTransform(rt->gameObject())) {
        const glm::vec2 s(rt->gameObject().localScale.x, rt->gameObject().localScale.y);
        if (s == glm::vec2(1.0f)) continue;
        const UiRect own = rt == this ? r : Unscaled(*rt, canvasSize);
        const glm::vec2 pivotPos = own.min + own.Size() * rt->pivot;
        r.min = pivotPos + (r.min - pivotPos) * s;
        r.max = pivotPos + (r.max - pivotPos) * s;
    }
    if (r.min.x > r.max.x) std::swap(r.min.x, r.max.x);
    if (r.min.y > r.max.y) std::swap(r.min.y, r.max.y);
    return r;
}

}  // namespace hh
