#pragma once
// The town's edge: a concrete wall with a fence on top all the way round, far enough
// out to take in the lake and the wind turbines' shore, so no truck drives off the
// ground however it goes. Static boxes for the physics; for the look, one mesh of the
// walls and rails and the fence posts in pieces along each wall.

namespace hh {

class Scene;

inline constexpr float kTownEdge = 475.0f;  // m from the centre, along x and z

void BuildTownEdge(Scene& scene);

}  // namespace hh
