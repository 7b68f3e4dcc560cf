#pragma once
// A truck's brakes: the settings (service brake, rolling resistance and engine braking,
// the parking lock's speed) and the running state of the parking lock, which keeps a
// stopped truck (and its trailer) from creeping.
//
// Brake values are impulse caps per step: grip x load x dt does not change with the
// step rate.

#include <glm/glm.hpp>

#include "vehiclekit/axle_tuning.h"

class btRigidBody;

namespace hh {

class RaycastRig;

struct BrakeSettings {
    float brakeGrip = 0.6f;          // full service brake as a fraction of tyre grip
    float rollingResistance = 0.012f;  // fraction of the weight while coasting
    float engineBraking = 0.02f;     // extra fraction of the weight, throttle off in gear
    float parkingSpeed = 0.1f;       // m/s below which the parking lock holds
};

// One wheel's brake for a step.
struct WheelBrake {
    float impulse = 0.0f;  // N s, the cap Bullet's wheel takes as its brake
    bool holds = false;    // more than rolling resistance: the wheel gets no drive
};

class Brakes {
public:
    // The brake of a wheel on `axle` carrying `load` (N) with tyre `grip`: the service
    // brake at `pedal` (0..1), the hand brake, and at least rolling resistance (more
    // with `engineBrakes`, coasting in gear).
    static WheelBrake Wheel(const BrakeSettings& s, const AxleTuning& axle, float pedal, bool handbrake,
                            bool engineBrakes, float grip, float load, float dt);

    // The parking lock's first half, before Bullet's step: stopped (`speed` m/s, either
    // direction), not driving and on at least half its wheels, the truck (and the
    // `trailer`, when not null) has gravity's pull along the ground cancelled, up to
    // what tyres of `grip` could hold.
    void Engage(const BrakeSettings& s, const RaycastRig& rig, float speed, float drive, float grip,
                btRigidBody& truck, btRigidBody* trailer);
    // Its second half, after the step: see brakes.cpp. `truck` null when it left the world.
    void Hold(btRigidBody* truck, btRigidBody* trailer);
    bool Parked() const { return wanted_; }
    void Release() { wanted_ = false; }

private:
    // Where the lock holds a body, along the ground.
    struct Pin {
        const btRigidBody* body = nullptr;
        glm::vec3 at{0.0f};
    };
    void HoldAgainstSlope(btRigidBody& b, float grip) const;
    void Still(btRigidBody& b, Pin* pin) const;

    bool wanted_ = false;
    glm::vec3 normal_{0, 1, 0};  // the ground's, where the lock engaged
    Pin truckPin_;
};

}  // namespace hh
