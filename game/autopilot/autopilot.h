#pragma once
// A driver for the player's truck: plays the active mission through the truck's own
// driver input (VehicleController::input: throttle, brake, steer, hand brake), the same
// path the on-screen and keyboard controls feed. It never moves an object and never
// calls the hitch: hitching and delivery happen because it drives there.
//
// One mission, in phases:
//   ChooseTrailer  picks the best-paying trailer it expects to tow home in time
//   ToTrailer      drives the roads to a point on the trailer's axis, lineUpDistance
//                  ahead of its hitch, facing away from it, and stops
//   Reversing      backs the fifth wheel straight onto the hitch point (pure pursuit
//                  on the rear axle), until the game reports the trailer hitched;
//                  a miss pulls forward and tries again
//   Towing         drives the rig to the delivery place, pulls onto its shoulder and
//                  stops with the trailer's body over the zone
//   Holding        brakes until the delivery completes
//   Done           waits, braked, for the next mission to become active
//
// Paths follow the rear axle (the truck's unsteered reference point) with pure pursuit;
// speed comes from the bends ahead, a braking distance and the stop point. Driving
// forwards it waits for the town's traffic as a driver would: it stops behind a car or
// a person on its way, at red and amber lights, and at a junction until the cars let
// in have left it (asking the traffic to hold the junction for it meanwhile).
//
// Runs in Update, after the frame's physics; the input it sets is read by the next
// physics steps. Put it on any object of the gameplay scene.

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/autopilot/drive_path.h"

namespace hh {

class GameHandler;
class TrafficSpawner;
class VehicleController;

class Autopilot : public Component {
public:
    enum class Phase { ChooseTrailer, ToTrailer, Reversing, Towing, Holding, Done };

    float cruiseSpeed = 15.0f;      // m/s, truck alone
    float towSpeed = 13.0f;         // m/s, with a trailer
    float bendAccel = 2.4f;         // m/s2 sideways in bends, truck alone
    float towBendAccel = 1.6f;      // m/s2 sideways in bends, towing
    float brakeDecel = 2.2f;        // m/s2 planned when slowing for bends and stops
    float lineUpDistance = 20.0f;   // m ahead of the hitch where the fifth wheel stops
    float reverseSpeed = 2.2f;      // m/s backing onto the hitch, slowing near it
    float towAverageSpeed = 10.5f;  // m/s expected over a tow, for choosing a trailer
    float towTimeMargin = 36.0f;    // s kept in hand when choosing a trailer (pulling in, parking, 3 s hold, a red light or two)
    int trailerChoice = -1;         // start point 0..2 to take; -1: the best-paying one it can tow in time
    bool obeySignals = true;        // stops at red and amber (towing, only with time in hand)
    float hurryMargin = 60.0f;      // s in hand below which a tow goes on through red, yielding to cars
    float signalWaitAllowance = 9.0f;  // s expected at each junction with lights, for choosing a trailer
    float trafficTowSpeed = 8.5f;   // m/s expected over a tow through the town's traffic

    Phase CurrentPhase() const { return phase_; }
    const char* PhaseName() const;
    // The trailer chosen for the active mission (null before choosing and after delivery).
    GameObject* ChosenTrailer() const { return trailer_.get(); }
    // Approaches to the hitch abandoned so far on this trailer (a miss pulls forward and
    // backs again; after three it gives up).
    int MissedApproaches() const { return attempts_; }
    // Why the autopilot gave up, or empty.
    const std::string& Trouble() const { return trouble_; }
    // Stopped or slowing for traffic or lights this frame.
    bool WaitingForTraffic() const { return waitingForTraffic_; }

    void Update() override;

private:
    struct Frame {  // the truck this frame, in ground coordinates (x, z)
        glm::vec2 rear{0.0f};       // rear-axle centre
        glm::vec2 fifthWheel{0.0f};  // the connector
        glm::vec2 forward{0.0f, 1.0f};
        glm::vec2 right{1.0f, 0.0f};
        float speed = 0.0f;         // m/s, + forwards
    };

    bool Bind();
    Frame Observe() const;
    void StartMission();
    bool PlanToTrailer(const Frame& f);
    void PlanReverse(const Frame& f);
    bool PlanTow(const Frame& f);
    // Sets the input to follow path_ forwards towards stopAt_; true once stopped there.
    bool FollowForward(const Frame& f, float topSpeed, float bendAccel);
    bool FollowReverse(const Frame& f);
    float SteerFor(const Frame& f, const glm::vec2& target) const;
    void Hold();
    void GiveUp(const std::string& why);
    // Arc length on path_ where the truck must stop for traffic, or a huge value.
    float TrafficStop(const Frame& f);
    void FindJunctionsOnPath();

    struct PathJunction {
        int node = -1;
        float enter = 0.0f;  // arc length of the rear axle where the path enters the junction
        float exit = 0.0f;   // and leaves it
        glm::vec2 direction{0.0f, 1.0f};  // of the path where it enters
        int from = -1;  // the node it arrives from
    };

    Phase phase_ = Phase::ChooseTrailer;
    Handle<GameHandler> handler_;
    Handle<VehicleController> controller_;
    Handle<GameObject> truck_;
    Handle<GameObject> trailer_;
    int mission_ = -1;
    float rearAxleZ_ = -1.6f;   // truck space
    float wheelbase_ = 3.7f;
    glm::vec3 connector_{0.0f, 1.35f, -1.35f};
    autopilot::DrivePath path_;
    float progress_ = 0.0f;  // arc length reached on path_
    float stopAt_ = 0.0f;
    glm::vec2 hitch_{0.0f};
    glm::vec2 trailerForward_{0.0f, 1.0f};
    int attempts_ = 0;
    float stuckTime_ = 0.0f;
    float holdTime_ = 0.0f;
    std::string trouble_;
    Handle<TrafficSpawner> traffic_;
    bool trafficLooked_ = false;
    float frontAhead_ = 5.5f;  // m the front bumper is ahead of the rear axle
    std::vector<PathJunction> junctions_;
    glm::vec2 junctionsPathStart_{1e9f};
    float junctionsPathLength_ = -1.0f;
    int committed_ = -1;  // the junction it has been let into
    double towStart_ = 0.0;  // game time of the hitch
    float towLimit_ = 0.0f;  // s the countdown gave at the hitch
    bool waitingForTraffic_ = false;
};

}  // namespace hh
