/*
 * Cycles one junction's lamps through a chain of routines, each of which waits, swaps two phase
 * objects and starts its successor, until a missing object breaks the chain.
 */
#include "game/world/traffic_light_system.h"

#include <string>

#include "engine/core/debug_log.h"
#include "game/world/signal_plan.h"

namespace hh {

void TrafficLightSystem::Start() {
    if (trafficLights.size() < size_t(signal_plan::kPhaseCount))
        return StopOnLayoutError("needs 8 phase objects");
    for (int32_t i = 0; i < signal_plan::kPhaseCount; ++i)
        if (!PhaseObject(i)) return StopOnLayoutError("has an empty phase entry");
    StartRoutine("Lights", Lights(signal_plan::kFirstWait));
}

Routine TrafficLightSystem::Lights(int32_t waitTime) {
    co_await WaitSeconds{static_cast<double>(waitTime)};
    // Wraps round: after phase 7 comes phase 0.
    const int32_t next = count == signal_plan::kPhaseCount - 1 ? 0 : count + 1;
    // A phase object may have been destroyed since the scene started.
    GameObject* leaving = PhaseObject(count);
    GameObject* entering = PhaseObject(next);
    // Both objects are checked before anything changes, so on failure the lamps and `count` still
    // agree.
    if (!leaving || !entering) {
        StopOnLayoutError("has an empty phase entry");
        co_return;
    }
    count = next;
    leaving->SetActive(false);
    entering->SetActive(true);
    // `count` is already the phase now showing, so this wait is that phase's own duration.
    StartRoutine("Lights", Lights(signal_plan::PhaseSeconds(count)));
}

GameObject* TrafficLightSystem::PhaseObject(int32_t index) const {
    if (index < 0 || size_t(index) >= trafficLights.size()) return nullptr;
    return trafficLights[size_t(index)].get();
}

// Logs once and sets the flag; the cycle itself ends because the callers start no further routine.
void TrafficLightSystem::StopOnLayoutError(const char* what) {
    if (stopped_) return;
    stopped_ = true;
    DebugLog::Write("layout error: the traffic lights at \"" + gameObject().name + "\" " + what +
                    " (phases 0 to 7); their cycle is stopped");
}

}  // namespace hh
