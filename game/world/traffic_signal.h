#pragma once
// The lights the AI traffic of one junction obeys. They keep their own phase on the
// timetable of the signal plan (game/world/signal_plan.h), started when the scene
// starts, exactly as the junction's lamps are: cars and people read these, never the
// lamps, and the two agree because both follow the same plan from the same moment.
// When the lamps stand still on a broken layout, nobody sees these lights change: they
// are then not in force, and the junction's traffic gives way as at one without lights.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/world/signal_plan.h"

namespace hh {

class TrafficLightSystem;

class TrafficSignal : public Component {
public:
    int junction = -1;  // node index of the junction in the town's road grid
    Handle<TrafficLightSystem> lamps;  // the junction's lamps, when it shows any

    // The lamps show these lights: no lamps given, or lamps that cycle.
    bool InForce() const;

    void Start() override;

    int Phase() const { return phase_; }
    signal_plan::Lamp CarLamp(signal_plan::Axis roadAxis) const { return signal_plan::CarLamp(phase_, roadAxis); }
    bool Walk(signal_plan::Axis roadAxis) const { return signal_plan::Walk(phase_, roadAxis); }
    // Seconds of game time until the phase changes.
    double SecondsLeft() const;

private:
    Routine Cycle(int32_t waitTime);

    int phase_ = 0;
    double changesAt_ = 0.0;
};

}  // namespace hh
