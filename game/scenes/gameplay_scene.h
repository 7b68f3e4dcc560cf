#pragma once
// The "GamePlay" scene: the town (game/world/city_map.h) with its ground, roads, kerbs,
// buildings, trees and lake as static colliders; pedestrians on the pavements; the
// delivery zone "ParkingPoint"; the fifteen missions from assets/missions.json; the
// truck spawn points; the follow camera; the traffic spawner; the sun; the interface;
// and the "GameHandler" that runs it all.
//
// Objects the game and its tests find by name:
//   "GameHandler"      GameHandler + AudioSource (pedestrian voices)
//   "ParkingPoint"     ParkingPoint, a trigger box, the scrolling stripes' renderer
//   "Missions"         children "Mission0".."Mission14", hidden, each a MissionHandler;
//                      child 0 "Places" (trailer start points, the delivery place),
//                      child 1 "HitchedMarker" (an arrow over the delivery place, hidden)
//   "SpawnPoints"      children "TruckSpawn0".."TruckSpawn14"
//   "RigCamera"        FollowCamera + Camera
//   "TrafficSpawner"   hidden; the GameHandler moves it onto the truck and shows it
//   "VehicleControls"  the on-screen driving controls
//   "Water"            tagged "Water": a trigger over the lake, its solid bed and quay
//   "Pedestrians"      children tagged "Pedestrain" / "FemalePedestrain", kinematic
//                      bodies strolling a few metres along the pavement
//   "GroundCollider"   the ground round the lake as one static set of boxes
//                      (BoxSetCollider), their tops at y = 0
//   "TownColliders"    kerbs, buildings, tree trunks and lamp posts as one static set
//                      of boxes (BoxSetCollider)


#include "game/scenes/mission_layout.h"

namespace hh {

class Engine;
class Scene;

inline constexpr const char* kGamePlaySceneName = "GamePlay";

// Builds the scene from the shipped mission file. Throws MissionDataError on a bad
// file and AudioError on a missing voice clip.
void BuildGamePlayScene(Scene& scene);
// The same with a mission table of one's own.
void BuildGamePlayScene(Scene& scene, const MissionTable& missions);
// Registers "GamePlay" with the engine.
void RegisterGamePlayScene(Engine& engine);

// The delivery bay (x across, y up, z along), metres: the paint and its trigger volume,
// tall enough to take in a trailer's body collider standing on its wheels. A metre and
// more wider and two longer than any trailer, and kept within the kerb of the shoulder
// it is painted on.
inline constexpr float kDeliveryZoneWidth = 5.5f;
inline constexpr float kDeliveryZoneLength = 18.0f;
inline constexpr float kDeliveryZoneHeight = 5.0f;

}  // namespace hh
