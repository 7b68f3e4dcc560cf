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
// Sections (.cpp): set-up · the truck · junctions · cars · people · spawning · queries

#include <glm/glm.hpp>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class TrafficCar;
class TrafficPedestrian;
class TrafficSignal;
class Animator;
class BoxCollider;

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
    struct CarSlot {
        Handle<TrafficCar> car;
        int kind = 0;
        bool alive = false;
    };
    struct PersonSlot {
        Handle<TrafficPedestrian> person;
        Handle<Animator> anim;
        int kind = 0;
        bool alive = false;
    };
    struct Box {  // an upright box seen from above
        glm::vec2 centre{0.0f}, axisX{1.0f, 0.0f}, axisZ{0.0f, 1.0f};
        glm::vec2 half{0.0f};
        bool Contains(const glm::vec2& p, float margin) const;
    };
    struct JunctionState {
        std::vector<int> cars;  // slots of the cars let in
        bool truckInside = false;
        uint64_t truckAskedFrame = 0;
        Handle<TrafficSignal> signal;
    };

    // set-up and the truck
    void FindSignals();
    void WatchTruck();
    Box CarBox(const TrafficCar& car) const;
    // junctions
    bool TruckHolds(int node) const;
    // `yieldable`, when given, takes the conflicting cars let in that can still stop
    // comfortably: they do not count against entering (the caller sends them back).
    bool MayEnter(const TrafficCar& car, int turn, float toLine, std::vector<TrafficCar*>* yieldable = nullptr) const;
    bool CanStillStop(const TrafficCar& car) const;
    void Admit(TrafficCar& car, int turn);
    void Release(TrafficCar& car);
    bool CrossingInUse(int crossing) const;
    // cars
    void DriveCars(float dt);
    void DriveCar(TrafficCar& car, float dt);
    glm::vec2 PointAhead(const TrafficCar& car, float ahead, glm::vec2* dir = nullptr) const;
    float GapToCarAhead(const TrafficCar& car, float lookAhead, float& leaderSpeed,
                        const TrafficCar** leader = nullptr) const;
    float GapToObstacle(const TrafficCar& car, float lookAhead, bool* truck = nullptr) const;
    void PlaceCar(TrafficCar& car);
    // Passing a rig that holds the car up: whether the other side of the road is free for
    // it, and whether the rig is behind it so it may move back.
    // `longHeld`: held up so long that it passes a towing rig too.
    bool MayPass(const TrafficCar& car, bool longHeld) const;
    // Pressed from the front: back along the lane, as far as the car behind allows.
    void BackOff(TrafficCar& car, float dt);
    bool PastTheRig(const TrafficCar& car) const;
    // Turning round in the road: whether the half circle onto the other lane is free of
    // the rig, people and cars coming; one frame of the turn.
    bool MayTurnRound(const TrafficCar& car) const;
    void TurnRound(TrafficCar& car, float dt);
    void PickNextTurn(TrafficCar& car);
    // people
    void WalkPeople(float dt);
    void WalkPerson(PersonSlot& slot, float dt);
    void ArriveAtEnd(TrafficPedestrian& p);
    void StartStretch(TrafficPedestrian& p, const glm::vec2& from, const glm::vec2& to);
    bool MayCross(int crossing) const;
    // spawning
    void Spawn();
    void RemoveFarTraffic();
    void TakeAwayCar(CarSlot& slot);
    void TakeAwayPerson(PersonSlot& slot);
    bool TrySpawnCar(bool nearAllowed);
    bool TrySpawnPerson(bool nearAllowed);
    glm::vec2 Centre() const;

    std::vector<CarSlot> cars_;
    std::vector<PersonSlot> people_;
    std::vector<JunctionState> junctions_;
    std::vector<int> crossingUse_;  // people on each crossing
    std::vector<Box> truckBoxes_;
    std::vector<Box> passingBoxes_;  // cars passing the rig, as of the last drive: the oncoming stop for them
    std::vector<glm::vec2> roadPeople_;  // people on a crossing, as of the last walk
    std::vector<Handle<BoxCollider>> truckParts_;  // the solid boxes of the truck and the trailers
    float truckSearchIn_ = 0.0f;
    bool rigTowing_ = false;  // a trailer is hitched to the truck
    float sinceStart_ = 0.0f;
    std::mt19937 rng_;
    bool started_ = false;
};

}  // namespace hh
