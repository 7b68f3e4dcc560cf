/*
 * Lists each canvas from construction to destruction and moves a version count both times, so a
 * cached order can be checked for staleness with one comparison. The size and position conversions
 * all share ScaleFactor.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

namespace hh {

namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}

uint64_t g_registryVersion = 0;

}  // namespace

Canvas::Canvas() {
    Registry().push_back(this);
    ++g_registryVersion;
}

Canvas::~Canvas() {
    std::erase(Registry(), this);
    ++g_registryVersion;
}

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

uint64_t Canvas::AllVersion() { return g_registryVersion; }

float Canvas::ScaleFactor(const glm::vec2& pixels) const {
    // A 1600x720 window over 1280x720 gives min(1.25, 1) = 1. The floor keeps callers from
    // dividing by zero when a window side is 0.
    return std::max(1e-6f, std::min(pixels.x / referenceSize.x, pixels.y / referenceSize.y));
}

glm::vec2 Canvas::CanvasSize(const glm::vec2& pixels) const { return pixels / ScaleFactor(pixels); }

glm::vec2 Canvas::ScreenToCanvas(const glm::vec2& pixel, const glm::vec2& pixels) const {
    const float s = ScaleFactor(pixels);
    return glm::vec2(pixel.x / s, (pixels.y - pixel.y) / s);
}

glm::vec2& Canvas::ScreenPixels() {
    static glm::vec2 pixels{1280.0f, 720.0f};
    return pixels;
}

}  // namespace hh
