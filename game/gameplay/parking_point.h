#pragma once
// The delivery zone, on the scene object named "ParkingPoint": a marked area with a
// trigger volume and a scrolling surface. A collider tagged "Trailer" that stays inside
// for parkingTime seconds of game time completes the active mission: the mission is
// marked done, the trailer uncoupled, the countdown text recorded, and the
// controller's SetNextMission runs.
//
// Every "Trailer" entry starts its own ParkingTime routine; any "Trailer" exit stops all
// of them, so leaving and coming back starts the full wait again. The zone does not ask
// which trailer it is, whether it is hitched, or whether time has run out.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace hh {

class MeshRenderer;

class ParkingPoint : public Component {
public:
    static constexpr const char* kObjectName = "ParkingPoint";
    static constexpr const char* kRoutineName = "ParkingTime";

    float scrollSpeed = 0.5f;  // texture lengths per second
    Handle<MeshRenderer> rend;  // the zone's own renderer, taken at scene start
    float parkingTime = 3.0f;  // seconds of game time a trailer must stay

    // Waits parkingTime, then completes the mission.
    Routine ParkingTime();

    void Start() override;
    void Update() override;
    // Trigger handlers run after the physics step that produced them.
    void OnTriggerEnter(GameObject& other) override;
    void OnTriggerExit(GameObject& other) override;
};

}  // namespace hh
