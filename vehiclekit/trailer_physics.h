#pragma once
// A semi-trailer's running gear, on the trailer's root (next to its RigidBody and
// ConfigurableJoint). Its wheels are the WheelCollider components on the children of
// the root's "Wheel Colliders".
//
//   enabled   the trailer rolls as a towed vehicle behind its joint: brakes released,
//             landing legs lifted clear (their colliders under "Landing Legs" off),
//             every frozen axis cleared in the step it is enabled
//   disabled  the trailer is held still: wheels braked, legs down, and once it has
//             settled (slower than settleSpeed for settleTime) it is frozen through its
//             rigid-body constraints
// The component works from Awake on, whether enabled or not.

#include <memory>

#include "engine/core/component.h"

namespace hh {

class RigidBody;
class WheelCollider;

class TrailerPhysics : public Component {
public:
    float rollingResistance = 0.008f;  // fraction of the trailer's weight, towed
    float parkedBrakeGrip = 1.0f;      // brake as a fraction of tyre grip, parked
    float settleSpeed = 0.05f;         // m/s
    float settleTime = 0.5f;           // s below settleSpeed before freezing
    bool freezeWhenSettled = true;
    // Towed: the truck's service brake, 0..1, applied to the trailer's wheels too (as an
    // air-braked semi-trailer does), so a loaded rig stops about as short as a solo truck.
    float serviceBrake = 0.0f;
    float brakeGrip = 0.6f;            // full service brake as a fraction of tyre grip

    // Towed right now: enabled, and the joint has a connected body.
    bool IsTowed() const;
    // Parked and frozen through the rigid-body constraints.
    bool IsFrozen() const { return frozen_; }
    int WheelCount() const;
    // Yaw of the trailer relative to the truck it is hitched to (radians, + when the
    // trailer's nose turned towards the truck's +x); 0 when not hitched.
    float Articulation() const;
    // Stiffer or softer, from the truck's side (its rear axles while hitched).
    RigidBody* Body() const;

    TrailerPhysics();
    ~TrailerPhysics() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;  // spins and lifts the wheels' visuals while towed

    struct Impl;

private:
    friend struct Impl;
    std::unique_ptr<Impl> impl_;
    bool frozen_ = false;
};

}  // namespace hh
