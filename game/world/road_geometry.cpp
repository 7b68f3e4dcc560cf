/*
 * Turns an arc into a polyline by stepping the angle evenly between its ends.
 */
#include "game/world/road_geometry.h"

#include <algorithm>
#include <cmath>

namespace hh::road_geometry {

namespace {
constexpr float kPi = 3.14159265f;
}

void AppendArc(std::vector<glm::vec2>& out, const glm::vec2& centre, const glm::vec2& from, const glm::vec2& to,
               bool clockwise, int minSteps, bool withFrom) {
    const glm::vec2 v0 = from - centre, v1 = to - centre;
    const float r = glm::length(v0);
    const float a0 = std::atan2(v0.y, v0.x);
    // Shifted by whole turns until the sweep runs the asked way: 0 to 90 degrees clockwise becomes
    // 0 to -270.
    float a1 = std::atan2(v1.y, v1.x);
    // Clockwise seen from above (+z north, +x east) is a falling angle in the x-z plane.
    if (clockwise) {
        while (a1 > a0) a1 -= 2.0f * kPi;
    } else {
        while (a1 < a0) a1 += 2.0f * kPi;
    }
    // A quarter turn of radius 6 m is 9.4 m long and gets 18 steps. `minSteps` must be at least 1,
    // or a tiny arc divides by zero.
    const int steps = std::max(minSteps, int(std::abs(a1 - a0) * r / 0.5f));
    for (int k = withFrom ? 0 : 1; k <= steps; ++k) {
        const float a = a0 + (a1 - a0) * float(k) / float(steps);
        out.push_back(centre + r * glm::vec2(std::cos(a), std::sin(a)));
    }
}

}  // namespace hh::road_geometry
