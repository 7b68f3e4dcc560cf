#pragma once
// The root of an interface: everything under it is laid out on a canvas whose
// reference size is scaled to the window (the shorter fit decides the scale).

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace hh {

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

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

    // Every canvas alive, in the order they were made (some may not be on an object
    // yet, or be hidden), and a count that moves whenever one is made or destroyed:
    // the interface keeps its drawing order from these instead of searching scenes.
    static const std::vector<Canvas*>& All();
    static uint64_t AllVersion();
};

}  // namespace hh
