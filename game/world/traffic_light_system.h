#pragma once
// The signal lamps of one junction: shows one of eight phase objects at a time and
// steps to the next on the timetable of the signal plan (game/world/signal_plan.h):
// phase 0 for 10 s after the scene starts, then 2 s for every odd phase and 10 s for
// every even one, 48 s a cycle. Waits run on the scaled game clock, so the lamps all
// but stop while a panel slows the game.
//
// Only the phase being left is hidden and only the phase being entered is shown. A
// layout that gives fewer than eight phase objects, or an empty entry, cannot cycle:
// the junction logs the layout error once and its lamps stay as they are.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class TrafficLightSystem : public Component {
public:
    std::vector<Handle<GameObject>> trafficLights;  // the phase objects, 0 to 7; later entries are never touched

    void Start() override;
    // Waits `waitTime` seconds, steps to the next phase and starts the next wait.
    Routine Lights(int32_t waitTime);

    int32_t Phase() const { return count; }
    // The cycle stopped on a layout error.
    bool Stopped() const { return stopped_; }

private:
    GameObject* PhaseObject(int32_t index) const;
    void StopOnLayoutError(const char* what);

    int32_t count = 0;
    bool stopped_ = false;
};

}  // namespace hh
