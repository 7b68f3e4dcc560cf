#pragma once
// Low-poly look of the rigs, built in code: the six trucks and the eight trailers.
//
// Each builder appends ONE child named "Model" to `root` (so call it after any child
// whose index matters, such as a trailer's reward label at index 0) and fills it with
// MeshRenderer pieces. The pieces carry no colliders and no game components.
//
// Layout, in the root's own space (metres, +z forward, y up):
//   Truck   origin on the ground, centred between the axles. Wheels of radius
//           kRigWheelRadius; visual wheels are children of "Model" named "Wheel0".."Wheel3"
//           (front-left, front-right, rear-left, rear-right), each centred on its axle
//           so it can be spun about its local x.
//   Trailer origin at the hitch point (kingpin), the body reaching back along -z by
//           about kTrailerLength; visual wheels "Wheel0".."Wheel3" (two axles).

#include <string>

#include <glm/glm.hpp>

namespace hh {

class GameObject;


inline constexpr float kRigWheelRadius = 0.5f;
inline constexpr float kTruckFrontAxleZ = 2.1f;
inline constexpr float kTruckRearAxleZ = -1.6f;
inline constexpr float kTruckHalfTrack = 1.05f;  // wheel centre from the centre line
// Where a trailer's hitch point sits on a truck: the fifth wheel over the rear axle.
inline constexpr glm::vec3 kTruckFifthWheel{0.0f, 1.35f, -1.35f};
inline constexpr float kTrailerLength = 11.0f;
// Across the widest part a trailer shows from above: its mudguards.
inline constexpr float kTrailerFootprintWidth = 2.8f;
inline constexpr float kTrailerAxle0Z = -8.2f;
inline constexpr float kTrailerAxle1Z = -9.5f;
// Height of a trailer's hitch point above the ground when it stands on its legs.
inline constexpr float kTrailerHitchHeight = kTruckFifthWheel.y;

// truckNumber 1..6; each number has its own cab shape and colours. Others build truck 1.
void BuildTruckModel(GameObject& root, int truckNumber);

// templateName: "OilTrailer", "OilTrailer2", "WoodTrailer", "BoxTrailer",
// "HouseContainerTrailer", "HouseContainerTrailer2", "HouseContainerTrailer3",
// "IronTrailer" (a "RigAssets/" prefix is accepted). Unknown names build a flatbed.
void BuildTrailerModel(GameObject& root, const std::string& templateName);

}  // namespace hh
