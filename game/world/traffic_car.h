#pragma once
// An AI car of the town's traffic. The TrafficSpawner's CarFollower drives it along the lanes
// (game/world/traffic_lanes.h): it keeps its gap to the car ahead, stops at red and for
// the truck, and takes a random way at every junction. Its object carries a kinematic
// rigid body and a box collider, so the truck bumps into it as into something solid;
// a bumped car stops until the truck is clear of it. Held up by a rig standing or
// backing in its lane, it waits a moment and then passes it on the other side of the
// road when the way there is clear. Pressed by the rig, it backs off along its lane, and
// the cars queued behind it make room for it. Held up for long (behind the rig, in the
// queue behind a car held by it, or at a junction the rig stands in) with no way past,
// it turns round in the road and goes back the way it came; it never stands against
// the rig: stopped short of the kept gap, it backs off to it.

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace hh {

class TrafficCar : public Component {
public:
    float length = 4.2f;        // m, bumper to bumper
    float width = 1.8f;         // m
    float cruiseSpeed = 13.5f;  // m/s on a clear road

    // Where it is: a segment of the town's lane network and the distance of its centre
    // along it; its speed in m/s.
    int Segment() const { return segment_; }
    float Along() const { return along_; }
    float Speed() const { return speed_; }
    // The junction it has been let into (it holds its way across until it is clear of
    // the far crossing), or -1.
    int Junction() const { return junction_; }
    // Stopped because the truck touched it.
    bool Bumped() const { return bumpedFor_ > 0.0f; }
    // Held up by the truck or a trailer on its way (or by a bump).
    bool YieldingToTruck() const { return yielding_ || Bumped(); }
    // Passing the rig: metres it has moved over to the left of its lane.
    bool Passing() const { return passing_; }
    float Shift() const { return shift_; }
    // Turning round in the road, to go back the way it came.
    bool TurningRound() const { return turnRound_ >= 0.0f; }
    // Seconds it has been held up by the rig.
    float HeldFor() const { return heldFor_; }

private:
    friend class TrafficSpawner;
    friend class TrafficPool;
    friend class JunctionArbiter;
    friend class CarFollower;
    int slot_ = -1;
    int segment_ = -1;
    float along_ = 0.0f;
    float speed_ = 0.0f;
    int nextTurn_ = -1;  // on a lane: the way it will take at the lane's end
    int junction_ = -1;
    int turnIndex_ = -1;  // position of its way in the junction's list
    float bumpedFor_ = 0.0f;  // s left to wait after a bump
    float pushedFor_ = 0.0f;  // s left backing off for the car in front, pressed by the rig
    float stillFor_ = 0.0f;   // s stood still
    bool yielding_ = false;
    bool passing_ = false;
    float shift_ = 0.0f;      // m to the left of its lane's line
    float heldFor_ = 0.0f;    // s held up by the truck
    float turnRound_ = -1.0f;  // 0..1 through turning round, or < 0
    glm::vec2 turnFrom_{0.0f};  // where the turn started, and the way the car faced
    glm::vec2 turnDir_{0.0f, 1.0f};
};

}  // namespace hh
