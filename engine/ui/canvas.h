#pragma once
// The root of an interface: everything under it is laid out on a canvas whose
// reference size is scaled to the window (the shorter fit decides the scale).

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace hh {

class Canvas : public Component {
public:
    glm::vec2 referenceSize{1280.0f, 720.0f};  // canvas units
    int sortingOrder = 0;                      // higher draws later (on top)

    // The canvas size in canvas units for a window of `pixels`: one side matches the
    // reference size, the other grows with the window's aspect.
    glm::vec2 CanvasSize(const glm::vec2& pixels) const;
    float ScaleFactor(const glm::vec2& pixels) const;  // pixels per canvas unit
    // Window pixels (origin top left, y down) to canvas units (origin bottom left, y up).
    glm::vec2 ScreenToCanvas(const glm::vec2& pixel, const glm::vec2& pixels) const;

    // The window size the interface is laid out for; the renderer keeps it current,
    // headless runs keep the reference size.
    static glm::vec2& ScreenPixels();
};

}  // namespace hh
