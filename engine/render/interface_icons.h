#pragma once
// The interface's icons ("pause", "play", "close", "coin", "fuel", ...), drawn from
// shapes inside a rectangle. An unknown name draws nothing.

#include <string>

#include <glm/glm.hpp>

namespace hh {

class UiPainter;

// The icon `name` in the rectangle from `mn` to `mx` (pixels, y down).
void DrawIcon(UiPainter& painter, const std::string& name, glm::vec2 mn, glm::vec2 mx, const glm::vec4& c);

}  // namespace hh
