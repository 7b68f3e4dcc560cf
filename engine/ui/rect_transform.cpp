#include "engine/ui/rect_transform.h"

namespace hh {

namespace {
UiRect ParentRect(const GameObject& go, const glm::vec2& canvasSize) {
    for (GameObject* p = go.Parent(); p; p = p->Parent())
        if (auto* rt = p->GetComponent<RectTransform>()) return rt->WorldRect(canvasSize);
    return UiRect{glm::vec2(0.0f), canvasSize};
}

UiRect Layout(const RectTransform& rt, const UiRect& parent) {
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
}  // namespace

UiRect RectTransform::LocalRect(const glm::vec2& canvasSize) const {
    return Layout(*this, ParentRect(gameObject(), canvasSize));
}

UiRect RectTransform::WorldRect(const glm::vec2& canvasSize) const {
    UiRect r = LocalRect(canvasSize);
    const glm::vec2 s(gameObject().localScale.x, gameObject().localScale.y);
    const glm::vec2 pivotPos = r.min + r.Size() * pivot;
    r.min = pivotPos + (r.min - pivotPos) * s;
    r.max = pivotPos + (r.max - pivotPos) * s;
    if (r.min.x > r.max.x) std::swap(r.min.x, r.max.x);
    if (r.min.y > r.max.y) std::swap(r.min.y, r.max.y);
    return r;
}

}  // namespace hh
