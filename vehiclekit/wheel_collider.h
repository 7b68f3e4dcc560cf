#pragma once
// One wheel of a trailer, on a child of the trailer's "Wheel Colliders". The object's
// position is the top of the suspension; the wheel hangs below it along the trailer's
// -y. Enabled, the wheel rolls freely and the trailer's TrailerPhysics tows it; disabled,
// it is locked (parked) and still carries its share of the load.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class TrailerPhysics;

class WheelCollider : public Component {
public:
    float radius = 0.5f;                  // metres
    float suspensionRestLength = 0.35f;   // metres
    float suspensionTravel = 0.2f;        // metres
    float stiffness = 25.0f;              // per kg of the trailer
    float compressionDamping = 1.5f;      // per kg
    float relaxationDamping = 2.5f;       // per kg
    float maxSuspensionForce = 70000.0f;  // N
    float frictionSlip = 1.2f;            // tyre grip coefficient
    float rollInfluence = 0.15f;          // 0..1
    Handle<GameObject> visual;            // spun and lifted to follow the wheel, if set

private:
    // Written by the trailer's physics each step, read when it places the visual.
    friend class TrailerPhysics;
    float suspensionLength_ = 0.0f;  // metres
    float rotation_ = 0.0f;          // radians, about x
};

}  // namespace hh
