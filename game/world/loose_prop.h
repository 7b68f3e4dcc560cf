#pragma once
// A prop knocked loose in the street: a body that tumbles and settles like any other,
// but never rides along on a rig. Resting on a truck or trailer (the first thing under
// its centre is a heavy moving body) for shedAfter, it is pushed off over the nearer
// side, at shedSpeed across the rig, and again while it is still on it, so it is off
// within a couple of seconds whatever the load's shape.

#include "engine/core/component.h"

namespace hh {

class LooseProp : public Component {
public:
    float shedAfter = 0.3f;     // s on a rig before it is pushed off
    float shedSpeed = 3.0f;     // m/s across the rig
    float rigMass = 500.0f;     // kg: a body this heavy under it counts as a rig
    float lookDown = 3.0f;      // m below its centre the rig is looked for

    // On a rig now (as of the last physics step).
    bool OnRig() const { return onRig_; }

    void FixedUpdate() override;

private:
    float onRigTime_ = 0.0f;  // s
    bool onRig_ = false;
};

}  // namespace hh
