#pragma once
// The delivery zone, on the scene object named "ParkingPoint": a painted bay whose
// trigger volume is the paint itself, with a scrolling surface. A collider tagged
// "Trailer" (a trailer's visible footprint) that stays on the bay for parkingTime seconds
// of game time completes the active mission: the mission is marked done, the trailer
// uncoupled, the countdown text recorded, and the controller's SetNextMission runs.
//
// The wait starts when the first "Trailer" collider comes onto the bay and stops when
// the last one leaves, so leaving and coming back starts the full wait again. While it
// runs, `countdownLabel` (a 3D label over the bay) counts the seconds left: 3, 2, 1.
// A mission completes here at most once, however many colliders enter and however often:
// two trailers' footprints arriving in one physics step start one wait, not two. The
// zone does not ask which trailer it is, whether it is hitched, or whether time has run
// out.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace hh {

class MeshRenderer;
class TextMesh;

class ParkingPoint : public Component {
public:
    static constexpr const char* kObjectName = "ParkingPoint";
    static constexpr const char* kRoutineName = "ParkingTime";

    float scrollSpeed = 0.5f;  // texture lengths per second
    Handle<MeshRenderer> rend;  // the zone's own renderer, taken at scene start
    float parkingTime = 3.0f;  // seconds of game time a trailer must stay
    glm::vec2 baySize{6.0f, 18.0f};  // metres across and along: the paint and the trigger
    Handle<TextMesh> countdownLabel;  // shows the seconds left while a trailer waits; may be unset

    // Waits parkingTime, then completes the mission (once per mission).
    Routine ParkingTime();

    bool Counting() const { return RunningRoutines(kRoutineName) > 0; }
    // Metres from `point` (on the ground) to the nearest edge of the bay; 0 on it.
    float DistanceTo(const glm::vec3& point) const;

    void Start() override;
    void Update() override;
    // Trigger handlers run after the physics step that produced them.
    void OnTriggerEnter(GameObject& other) override;
    void OnTriggerExit(GameObject& other) override;

private:
    void ShowCountdown(bool shown);

    std::vector<Handle<GameObject>> inside_;  // "Trailer" colliders on the bay now
    double countStart_ = 0.0;                 // game time the running wait began
    int completedMission_ = -1;               // mission_no this zone last completed
};

}  // namespace hh
