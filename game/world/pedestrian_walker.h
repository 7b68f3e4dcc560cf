#pragma once
// Walks the town's AI people along the pavements, round corners, and over the crossings
// of signalled junctions: at a crossing a person waits for the junction to let it step
// on (the walk light, no car let through across it), and gives up after a long wait.
// A person the truck put out of play is taken off the street.

#include <random>

#include <glm/glm.hpp>

#include "game/world/city_map.h"
#include "game/world/traffic_pool.h"
#include "game/world/traffic_sight.h"

namespace hh {

class JunctionArbiter;
class TrafficPedestrian;

class PedestrianWalker {
public:
    static constexpr float kPavementY = city::kKerbHeight;  // m: where people walk

    PedestrianWalker(TrafficPool& pool, JunctionArbiter& junctions, TrafficSight& sight, std::mt19937& rng)
        : pool_(pool), junctions_(junctions), sight_(sight), rng_(rng) {}

    // One frame of every person alive; then notes who is out on the road.
    void WalkAll(float dt);
    // Hides the person and frees its slot (and its crossing).
    void TakeAway(TrafficPool::PersonSlot& slot);
    // The stretch walked next, from its start.
    static void StartStretch(TrafficPedestrian& p, const glm::vec2& from, const glm::vec2& to);

private:
    void Walk(TrafficPool::PersonSlot& slot, float dt);
    void WaitAtCrossing(TrafficPedestrian& p, float dt);
    // At the end of a stretch: over the road, on along the next pavement or back.
    void ArriveAtEnd(TrafficPedestrian& p);
    void ReachFarSide(TrafficPedestrian& p);
    // Puts the person along `span` (from its stretch's start) on the pavement or the road.
    void Place(TrafficPool::PersonSlot& slot, const glm::vec2& span);

    TrafficPool& pool_;
    JunctionArbiter& junctions_;
    TrafficSight& sight_;
    std::mt19937& rng_;
};

}  // namespace hh
