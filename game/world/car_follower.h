#pragma once
// Drives the town's AI cars along the lanes. Every frame each car takes the gap to what
// is ahead on its way (the car in front, the stop line while its junction will not let
// it in, the truck and trailers, a person on the road) and accelerates or brakes for it,
// keeping a standstill gap and a time gap and braking comfortably where it can.
//
// Around the rig: a touch of the truck in front stops a car; pressed by the rig it backs
// off along its lane, and the queue behind makes room; held up a while it passes on the
// other side of the road when that side is free, and held up long with no way past it
// turns round in the road.
//
// One car's frame (Drive): the touch · turning round · passing · standing bumped ·
// the speed to be at (car ahead, rig and people, junction) · moving on · placing.

#include <random>

#include "game/world/traffic_sight.h"

namespace hh {

class JunctionArbiter;
class TrafficCar;
class TrafficPool;

class CarFollower {
public:
    CarFollower(TrafficPool& pool, JunctionArbiter& junctions, TrafficSight& sight, std::mt19937& rng)
        : pool_(pool), junctions_(junctions), sight_(sight), rng_(rng) {}

    // One frame of every car alive; the passing cars are noted for the others first.
    void DriveAll(float dt);
    // A random way for the car at the end of its lane.
    void PickNextTurn(TrafficCar& car);
    // Puts the car's object where its lane and shift say.
    void Place(TrafficCar& car);

private:
    // What one car's frame comes to: the speed to be at and the stop points ahead.
    struct SpeedPlan {
        float target = 0.0f;  // m/s to be at now
        float limit = 0.0f;   // m the front may still move this frame
        float nearest = 0.0f;  // m to the closest stop point
        bool held = false;     // held up by the rig (or queued behind a car it holds)
        bool backOff = false;  // stopped too close to the rig: back off
        // Stops in time for a point `d` metres ahead with comfortable braking.
        void StopWithin(float d);
    };

    void Drive(TrafficCar& car, float dt);
    // The rig touches the car; a touch in front stops it.
    bool NoticeTouch(TrafficCar& car);
    // Starts or ends passing the rig; true when the car starts turning round instead.
    bool ChooseWayPast(TrafficCar& car);
    void StandStill(TrafficCar& car, bool touched, float dt);
    void KeepBehindCarAhead(const TrafficCar& car, SpeedPlan& plan) const;
    void KeepClearOfRig(TrafficCar& car, SpeedPlan& plan) const;
    void ApproachJunction(TrafficCar& car, SpeedPlan& plan);
    void Move(TrafficCar& car, const SpeedPlan& plan, float dt);
    // Onto the next segment at a segment's end; clear of the junction past its far crossing.
    void FollowWay(TrafficCar& car);

    glm::vec2 PointAhead(const TrafficCar& car, float ahead) const;
    float GapToCarAhead(const TrafficCar& car, float lookAhead, float& leaderSpeed,
                        const TrafficCar** leader = nullptr) const;
    float GapToObstacle(const TrafficCar& car, float lookAhead, bool* truck = nullptr) const;
    // Passing a rig that holds the car up: whether the other side of the road is free for
    // it, and whether the rig is behind it so it may move back.
    // `longHeld`: held up so long that it passes a towing rig too.
    bool MayPass(const TrafficCar& car, bool longHeld) const;
    bool PastTheRig(const TrafficCar& car) const;
    // Pressed from the front: back along the lane, as far as the car behind allows.
    void BackOff(TrafficCar& car, float dt);
    // Turning round in the road: whether the half circle onto the other lane is free of
    // the rig, people and cars coming; one frame of the turn.
    bool MayTurnRound(const TrafficCar& car) const;
    void TurnRound(TrafficCar& car, float dt);

    TrafficPool& pool_;
    JunctionArbiter& junctions_;
    TrafficSight& sight_;
    std::mt19937& rng_;
};

}  // namespace hh
