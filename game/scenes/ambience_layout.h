#pragma once
// The town's ambience, placed in the scene layouts: the lake's moving water and its
// underwater view, the drifting clouds, the spinning wind turbines, the large map; and
// the water showcase scene, where any key or button switches between the kinds of water.

#include <string>

namespace hh {

class GameObject;
class Scene;
struct TownPlan;

inline constexpr const char* kWaterShowcaseSceneName = "WaterShowcase";

// The town of game/world/city_map.h as the large map draws and routes it.
TownPlan MakeTownPlan();

// The lake's water under `water` (the lake object, at the lake's centre on the ground):
// its moving surface with the sliding texture, and the sand, stones and weed on its bed.
void BuildLakeWater(GameObject& water);

// In the gameplay scene: the clouds drift on the sky dome under `sky`, the rotors of
// every turbine under `turbines` turn, more turbines stand on the hills round the town,
// and the camera `camera` gets the underwater view below the lake's surface. Call it
// inside the scene's build.
void AddTownAmbience(GameObject& sky, GameObject& turbines, GameObject& camera);

// A wind turbine `height` tall at `position` facing `yawDegrees`, its rotor turning.
GameObject& PlaceTurbine(GameObject& parent, const std::string& name, float x, float z, float yawDegrees,
                         float height);

// The clouds of the sky dome under `sky` drift slowly.
void DriftClouds(GameObject& sky);
// The underwater view on `camera` for water whose surface is at height `surfaceY`: the
// deep-blue murk shown below it, the sky dome `dome` (may be null) hidden.
void AddUnderwaterView(GameObject& camera, GameObject* dome, float surfaceY);
// Every object named "Rotor" under `root` (wind turbines) turns about its own z.
void SpinRotors(GameObject& root);

void BuildWaterShowcaseScene(Scene& scene);

}  // namespace hh
