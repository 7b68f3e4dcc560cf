#pragma once
// Colours as the vertex streams of the renderer and the interface painter take them.

#include <glm/glm.hpp>

#include <cmath>
#include <cstdint>

namespace hh {

// Four bytes, red in the lowest: each channel clamped to 0..1 and rounded.
inline uint32_t PackColor(const glm::vec4& c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

}  // namespace hh
