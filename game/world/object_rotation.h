#pragma once
// Spins its object steadily: every frame, by speed·Δt degrees about each enabled axis
// of its own, one turn after the other in the order x, y, z (wind turbine rotors, fans,
// signs).

#include "engine/core/component.h"

namespace hh {

class ObjectRotation : public Component {
public:
    float speed = 0.0f;  // degrees per second of game time, for every enabled axis
    bool x = false;      // turn about the object's own x axis
    bool y = false;      // turn about the object's own up axis
    bool z = false;      // turn about the object's own forward axis

    void Update() override;
};

}  // namespace hh
