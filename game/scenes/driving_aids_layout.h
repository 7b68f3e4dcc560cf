#pragma once
// Places the gameplay scene's driving aids: the hitch beacons and guide and the
// delivery column (DrivingAids), the truck's reset (TruckRecovery, onto the town's
// road lanes) and the driving read-outs (DrivingHud).

#include <glm/glm.hpp>

namespace hh {

class Scene;

void BuildDrivingAids(Scene& scene);

// The centre of the road lane nearest `from` whose traffic runs closest to `heading`
// (traffic keeps right), and that way along the road.
void NearestRoadLane(const glm::vec3& from, const glm::vec3& heading, glm::vec3& lane, glm::vec3& along);

}  // namespace hh
