#include "game/world/traffic_signal.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "game/world/traffic_light_system.h"

namespace hh {

void TrafficSignal::Start() { StartRoutine("Cycle", Cycle(signal_plan::kFirstWait)); }

// The same steps as the lamps' routine: wait, step the phase, start the next wait.
// Clang takes the next cycle started from inside a coroutine for endless recursion; it
// is a new routine started after the wait, not a call.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winfinite-recursion"
#endif
Routine TrafficSignal::Cycle(int32_t waitTime) {
    changesAt_ = engine().clock.time + double(waitTime);
    co_await WaitSeconds{static_cast<double>(waitTime)};
    phase_ = (phase_ + 1) % signal_plan::kPhaseCount;
    StartRoutine("Cycle", Cycle(signal_plan::PhaseSeconds(phase_)));
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

bool TrafficSignal::InForce() const {
    const TrafficLightSystem* shown = lamps.get();
    return !shown || !shown->Stopped();
}

double TrafficSignal::SecondsLeft() const { return std::max(0.0, changesAt_ - engine().clock.time); }

}  // namespace hh
