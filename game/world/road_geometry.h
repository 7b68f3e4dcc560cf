#pragma once
// Plane geometry of the town's roads, in the ground plane (x east, y standing for z
// north), shared by the traffic's lanes and the autopilot's planner.

#include <glm/glm.hpp>

#include <vector>

namespace hh::road_geometry {

// The direction a quarter turn clockwise (seen from above) of `d`: the right of a road
// running along `d`.
inline glm::vec2 RightOf(const glm::vec2& d) { return {d.y, -d.x}; }
// The z of the cross product: below zero when `b` turns clockwise from `a`.
inline float Cross(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

// Appends points of the arc about `centre` from `from` round to `to` (both as far from
// it), clockwise seen from above or not, about every half metre and in at least
// `minSteps` steps; the arc's own first point (at `from`) only with `withFrom`.
void AppendArc(std::vector<glm::vec2>& out, const glm::vec2& centre, const glm::vec2& from, const glm::vec2& to,
               bool clockwise, int minSteps, bool withFrom);

}  // namespace hh::road_geometry
