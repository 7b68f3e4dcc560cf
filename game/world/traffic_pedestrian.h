#pragma once
// An AI pedestrian of the town: the TrafficSpawner's PedestrianWalker walks it along the pavements
// (game/world/traffic_lanes.h), round corners, and over the crossings of signalled
// junctions when the walk light is on and no car is let through across its way. Its
// object is tagged "Pedestrain" or "FemalePedestrain" and carries a kinematic body, so
// the truck's collision rules apply to it like to any pedestrian; one the truck put out
// of play is taken off the street by the spawner.

#include "engine/core/component.h"

namespace hh {

class TrafficPedestrian : public Component {
public:
    enum class State { Walking, Waiting, Crossing };

    float walkSpeed = 1.3f;   // m/s along the pavements
    float crossSpeed = 1.6f;  // m/s over a crossing

    State CurrentState() const { return state_; }
    // The crossing it waits at or walks over, or -1.
    int Crossing() const { return crossing_; }

private:
    friend class TrafficSpawner;
    friend class TrafficPool;
    friend class PedestrianWalker;
    int slot_ = -1;
    State state_ = State::Walking;
    int walkway_ = -1;
    int toEnd_ = 1;        // the end of the walkway it walks to
    int crossing_ = -1;
    int crossFrom_ = 0;    // end of the crossing it started from
    glm::vec2 from_{0.0f}, to_{0.0f};  // the stretch walked now
    float walked_ = 0.0f;
    float waited_ = 0.0f;
    glm::vec3 placed_{0.0f};  // where it was last put, to notice being moved out of play
};

}  // namespace hh
