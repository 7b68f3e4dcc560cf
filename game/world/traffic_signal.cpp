#include "game/world/traffic_signal.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "game/world/traffic_light_system.h"

namespace hh {

void TrafficSignal::Start() { StartRoutine("Cycle", Cycle(signal_plan::kFirstWait)); }

// The same steps as the lamps' routine: wait, step the phase, start the next wait.
Routine TrafficSignal::Cycle(int32_t waitTime) {
    changesAt_ = engine().clock.time + double(waitTime);
    co_await WaitSeconds{static_cast<double>(waitTime)};
    phase_ = (phase_ + 1) % signal_plan::kPhaseCount;
    StartRoutine("Cycle", Cycle(signal_plan::PhaseSeconds(phase_)));
}

bool TrafficSignal::InForce() const {
    const TrafficLightSystem* shown = lamps.get();
    return !shown || !shown->Stopped();
}

double TrafficSignal::SecondsLeft() const { return std::max(0.0, changesAt_ - engine().clock.time); }

}  // namespace hh
