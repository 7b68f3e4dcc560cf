#pragma once
// The town's AI traffic: cars on the lanes and people on the pavements, kept alive
// within `radius` of the spawner's object (which the gameplay controller carries along
// on the truck) and taken away beyond it, so the cost stays the same however large the
// town. Cars and people are copies of templates, reused once taken away.
//
// Every frame, in Update:
//   1. the truck and trailers are looked at: where they stand, which junctions they
//      are in, which cars they touch
//   2. cars move: each takes the gap to what is ahead on its way (the car in front,
//      the stop line while its junction will not let it in, the truck and trailers, a
//      person on the road) and accelerates or brakes for it; a car is let into a
//      junction only on green (or amber too late to stop), with no car crossing its
//      way, no one on the crossings it passes, room beyond, and the truck not in or
//      waiting at the junction
//   3. people walk; at a signalled crossing they wait for the walk light and for the
//      cars let through across it
//   4. traffic too far away is taken away, and new traffic appears in the ring between
//      `spawnGap` and `radius` (anywhere but right by the truck on the first frames)
//
// The truck's own driver (the autopilot) asks it for what is on the road
// (Blocked) and for its turn at a junction (RequestJunction).
//
// The parts: TrafficPool (the slots, reused), TrafficSight (what the traffic sees of
// the rig and of each other), JunctionArbiter (who goes at a junction), CarFollower
// (step 2), PedestrianWalker (step 3); the spawner itself does step 4 and answers the
// queries.

#include <glm/glm.hpp>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/world/car_follower.h"
#include "game/world/junction_arbiter.h"
#include "game/world/pedestrian_walker.h"
#include "game/world/traffic_pool.h"
#include "game/world/traffic_sight.h"

namespace hh {

class TrafficCar;
class TrafficPedestrian;
class TrafficSignal;

class TrafficSpawner : public Component {
public:
    std::vector<std::string> carTemplates;         // resource paths of the car kinds
    std::vector<std::string> pedestrianTemplates;  // resource paths of the people
    float radius = 170.0f;       // m: traffic lives within this distance of the spawner
    float spawnGap = 95.0f;      // m: after the first fill, nothing appears nearer than this
    float removeMargin = 30.0f;  // m beyond the radius before traffic is taken away
    int carCount = 18;           // cars kept alive
    int pedestrianCount = 44;    // people kept alive
    int spawnsPerFrame = 3;
    uint32_t seed = 7;

    void Start() override;
    void Update() override;

    // ---- read-outs ---------------------------------------------------------------------
    int CarsAlive() const;
    int PedestriansAlive() const;
    std::vector<TrafficCar*> Cars() const;
    std::vector<TrafficPedestrian*> Pedestrians() const;
    // The AI lights of a junction, or null where it has none or its lamps stand still
    // (its traffic then gives way as at a junction without lights).
    const TrafficSignal* SignalAt(int node) const;

    // ---- placing traffic by hand (tests, showcases) ----------------------------------------
    // A car on `lane` with its centre `along` metres from the lane's start; null when
    // no car template is registered.
    TrafficCar* SpawnCar(int lane, float along, int kind = 0);
    // A person on `walkway`, `along` metres from end 0, walking towards `towardsEnd`.
    TrafficPedestrian* SpawnPedestrian(int walkway, float along, int towardsEnd, int kind = 0);
    // A person already on `crossing`, `along` metres from its end `fromEnd`.
    TrafficPedestrian* SpawnCrossing(int crossing, float along, int fromEnd, int kind = 0);
    // The next way a car takes at the end of its lane (a turn of the lane's `next` list).
    void ChooseTurn(TrafficCar& car, int turn);

    // ---- for the truck's driver ----------------------------------------------------------
    // Whether a car, or a person off the pavement, covers a circle of `clearance` round `p`.
    // Cars that wait for the truck and stand behind its front (`front`, facing
    // `forward`) do not count: the truck goes first.
    // `speed`, when given, gets the speed of what covers it along `forward` (m/s).
    bool Blocked(const glm::vec2& p, float clearance, const glm::vec2& front, const glm::vec2& forward,
                 float* speed = nullptr) const;
    // The truck, arriving from node `fromNode`, wants to cross junction `node`: while it
    // keeps asking (every frame) no car is let in and no one steps onto its crossings.
    // True once the cars in it are gone (those leaving ahead of the truck aside).
    bool RequestJunction(int node, int fromNode = -1);

private:
    void Spawn();
    void RemoveFarTraffic();
    void TakeAwayCar(TrafficPool::CarSlot& slot);
    bool TrySpawnCar(bool nearAllowed);
    bool TrySpawnPerson(bool nearAllowed);
    glm::vec2 Centre() const;

    // The parts hold references to one another: declared in the order they are built.
    TrafficPool pool_;
    TrafficSight sight_;
    JunctionArbiter junctions_{pool_};
    std::mt19937 rng_;  // one stream for every random choice, so a seed replays the town
    CarFollower follower_{pool_, junctions_, sight_, rng_};
    PedestrianWalker walker_{pool_, junctions_, sight_, rng_};
    float sinceStart_ = 0.0f;
    bool started_ = false;
};

}  // namespace hh
