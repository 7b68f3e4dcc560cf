#pragma once
// The rectangle of an interface object, laid out inside its parent's rectangle.
// Canvas units: the reference canvas is 1280×720, origin at the bottom left, y up.

#include <glm/glm.hpp>

#include <vector>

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

// Laying out a chain of rectangles top down, each once: the nearest rectangle before
// any scale, and the scales above it, each about its own pivot. WorldRect is this chain
// walked from the canvas down to one object; the interface's drawing order walks a
// whole canvas tree with it.
struct RectChain {
    struct ScaleStep {
        glm::vec2 pivot, scale;
    };
    UiRect unscaled;               // the nearest rectangle above, before any scale
    std::vector<ScaleStep> steps;  // the scales above, outermost first

    // The chain above `go` (a canvas may sit inside another one's tree), in a canvas of
    // `canvasSize`.
    static RectChain Above(const GameObject& go, const glm::vec2& canvasSize);
    // Steps into `rt`: its rectangle before scale becomes the chain's, and its scale
    // joins; true when it added a scale (to be popped when the walk leaves it).
    bool Enter(const RectTransform& rt);
    // The chain's rectangle as drawn: the scales applied innermost first.
    UiRect Drawn() const;
};

}  // namespace hh
