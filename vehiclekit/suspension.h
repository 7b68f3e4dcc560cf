#pragma once
// A truck's wheels on their springs: the settings (wheel size, springs and dampers,
// tyre grip, anti-roll bars) and the running state (the wheels built from the axles,
// whether the rear springs are stiffened for a trailer).
//
// Stiffness and damping are per kilogram of the chassis (Bullet's raycast vehicle
// convention): bounce frequency about sqrt(wheels x stiffness) rad/s.

#include <glm/glm.hpp>

#include <vector>

#include "vehiclekit/axle_tuning.h"
#include "vehiclekit/raycast_rig.h"

class btRigidBody;

namespace hh {

struct SuspensionSettings {
    float wheelRadius = 0.5f;
    float connectionHeight = 0.8f;      // suspension top above the root origin
    float restLength = 0.35f;
    float travel = 0.2f;
    float stiffness = 25.0f;            // per kg
    float compressionDamping = 1.2f;    // per kg
    float relaxationDamping = 2.0f;     // per kg
    float maxForce = 70000.0f;          // N per wheel
    float frictionSlip = 1.2f;          // tyre grip coefficient
    float rollInfluence = 0.15f;        // 0..1 of side forces that roll the body
    float antiRollStiffness = 8.0f;     // per kg, per axle: resists left/right difference
    float hitchedRearStiffness = 1.5f;  // rear axles' stiffness factor with a trailer
    // The roll guard: at walking and parking pace, a body leaning past guardLean (a
    // wheel dropping off a kerb, a car shoving the cab) is held back from going over:
    // its roll is damped and pulled back towards guardLean. Never felt on the road: a
    // rig's lean in a 30 km/h lane change or off a 15 cm kerb stays under 6 degrees.
    float guardSpeed = 30.0f / 3.6f;    // m/s: at and above this the guard is off
    float guardLean = 10.0f;            // degrees of roll the guard leaves alone
    float guardStiffness = 20.0f;       // N m per kg per radian of roll past guardLean
    float guardDamping = 8.0f;          // N m per kg per radian per second of roll
};

class Suspension {
public:
    // The wheels of `axles` (per axle: left, right) on springs of `s`.
    void Build(const SuspensionSettings& s, const std::vector<AxleTuning>& axles);
    const std::vector<WheelSpec>& Wheels() const { return wheels_; }
    int AxleOf(int wheel) const { return axleOf_[size_t(wheel)]; }

    // After `rig` is bound each step: the unsteered axles' springs stiffen while
    // `hitched` and soften again after; a rebuilt rig starts from the settings.
    void Follow(RaycastRig& rig, const SuspensionSettings& s, const std::vector<AxleTuning>& axles, bool hitched);
    // The rig is gone: its wheels start from the settings when it is bound again.
    void Release() { hitched_ = false; }

    // Anti-roll bars: the more compressed side of an axle is pushed up, the other
    // pulled down, by the difference in compression. `up` is the chassis' up, `mass`
    // its mass in kg.
    static void AntiRoll(const RaycastRig& rig, btRigidBody& chassis, const SuspensionSettings& s, glm::vec3 up,
                         float mass);
    // The roll guard (see SuspensionSettings): `forward` and `up` the chassis' axes,
    // `speed` its speed along forward, m/s.
    static void RollGuard(btRigidBody& chassis, const SuspensionSettings& s, glm::vec3 forward, glm::vec3 up,
                          float speed, float mass);

private:
    std::vector<WheelSpec> wheels_;
    std::vector<int> axleOf_;  // wheel -> axle index
    bool hitched_ = false;     // the rear springs are stiffened
    int generation_ = 0;       // of the rig they were set on
};

}  // namespace hh
