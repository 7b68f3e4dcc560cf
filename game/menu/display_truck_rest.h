#pragma once
// A garage truck, once it has settled on the podium, is held still for good: its body
// no longer moves by a hair each physics step, so an idle garage is not redrawn every
// frame (a still picture costs next to nothing to show).

#include "engine/core/component.h"

namespace hh {

class DisplayTruckRest : public Component {
public:
    float settleSpeed = 0.05f;   // m/s and rad/s below which the truck counts as still
    float settleTime = 0.25f;    // seconds of game time it must stay that still

    void FixedUpdate() override;
    bool IsHeld() const { return held_; }

private:
    float stillFor_ = 0.0f;
    bool held_ = false;
};

}  // namespace hh
