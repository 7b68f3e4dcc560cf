#pragma once
// The town's living traffic in the "GamePlay" scene: signal lamps and AI lights at the
// junctions with signals, bus stops with waiting passengers, the car and people
// templates, and the spawner's settings.
//
//   "TrafficLights"   children "Lights<node>": TrafficLightSystem over "Phase0".."Phase7"
//                     (phase 0 shown), the heads, "Post0".."Post11" (a BreakawayProp
//                     each, in SignalPosts' order), and a child "TrafficSignal" with
//                     the AI lights of that junction
//   "BusStops"        children "BusStop<n>": a shelter and passengers (Passanger,
//                     Animator with "Walk")
//   templates         "Traffic/Car0".."Traffic/Car5", "Traffic/Person0".."Traffic/Person7"

#include <vector>

namespace hh {

class GameObject;
class Scene;
class Templates;

// The junctions that have signals: the nine inner crossings of the grid.
const std::vector<int>& SignalledJunctions();

void RegisterTrafficTemplates(Templates& templates);
void BuildTrafficLights(Scene& scene);
void BuildBusStops(Scene& scene);
// Puts the TrafficSpawner on `spawner` with the templates above.
void AddTrafficSpawner(GameObject& spawner);

}  // namespace hh
