#pragma once
// The town's edge: a concrete wall with a fence on top all the way round, far enough
// out to take in the lake and the wind turbines' shore, so no truck drives off the
// ground however it goes. Static boxes for the physics, one mesh for the look.

namespace hh {

class Scene;

inline constexpr float kTownEdge = 475.0f;  // m from the centre, along x and z

void BuildTownEdge(Scene& scene);

}  // namespace hh
