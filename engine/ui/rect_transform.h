#pragma once
// The rectangle of an interface object, laid out inside its parent's rectangle.
// Canvas units: the reference canvas is 1280×720, origin at the bottom left, y up.

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace hh {

struct UiRect {
    glm::vec2 min{0.0f};  // bottom left, canvas units
    glm::vec2 max{0.0f};  // top right
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};        // 0..1 of the parent rectangle
    glm::vec2 anchorMax{0.5f};        // 0..1; equal to anchorMin for a fixed-size box
    glm::vec2 pivot{0.5f};            // 0..1 of this rectangle
    glm::vec2 sizeDelta{100.0f};      // canvas units, added to the anchors' span
    glm::vec2 anchoredPosition{0.0f}; // canvas units, pivot from the anchor point

    // This rectangle in canvas units for a canvas of `canvasSize`, before scale.
    UiRect LocalRect(const glm::vec2& canvasSize) const;
    // The rectangle as drawn: the object's local scale (x, y) applies about the pivot,
    // and parents' rectangles and scales apply in turn.
    UiRect WorldRect(const glm::vec2& canvasSize) const;
    // This rectangle laid out in `parent` (the parent's rectangle before any scale),
    // itself before scale: one step of WorldRect, for laying out a whole tree at once.
    UiRect LayOutIn(const UiRect& parent) const;
};

}  // namespace hh
