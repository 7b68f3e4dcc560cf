#pragma once
// The rigs under "RigAssets/": six trucks "RigAssets/Voltrak1" .. "RigAssets/Voltrak6"
// and eight trailers (OilTrailer, OilTrailer2, WoodTrailer, BoxTrailer,
// HouseContainerTrailer, HouseContainerTrailer2, HouseContainerTrailer3, IronTrailer).
//
// Truck: root tagged "Truck" with RigidBody, chassis colliders and VehicleController;
//   child "Connector" at the fifth wheel holding a trigger sphere.
// Trailer: root origin at the kingpin, with RigidBody, ConfigurableJoint and
//   TrailerPhysics (disabled); child 0 "RewardLabel" (TextMesh); "Body" whose first
//   child is the hitched marker (hidden); "Wheel Colliders" with one WheelCollider per
//   wheel; "HitchPoint" tagged "TrailerConnector" with a small collider at the kingpin;
//   "Landing Legs"; the single body collider tagged "Trailer".

#include <functional>
#include <string>
#include <vector>

#include "vehiclekit/vehicle_tuning.h"

namespace hh {

class GameObject;
class Templates;

// What the game puts on the "Connector" child of every truck built (its hitch); the scene
// wiring hands it over when it registers the templates.
using ConnectorFitter = std::function<void(hh::GameObject& connector)>;

void RegisterRigTemplates(hh::Templates& templates, ConnectorFitter fitConnector = nullptr);

// The tuning of truck 1..6 (others: truck 1), for the garage's figures.
const VehicleTuning& TruckTuning(int truckNumber);
// Template paths, in the order listed above.
const std::vector<std::string>& TruckTemplatePaths();
const std::vector<std::string>& TrailerTemplatePaths();

// Where the truck's connector trigger sits and how big it is (root space): with the
// kingpin ball's 6 cm it catches a kingpin whose centre is within 0.8 m.
inline constexpr float kConnectorTriggerRadius = 0.74f;

}  // namespace hh
