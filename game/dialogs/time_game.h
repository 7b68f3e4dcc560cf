#pragma once
// The ad timer: asks the publisher service for an advertisement (the hook "Time")
// every TargetTime seconds of game time, in menus and in gameplay alike. Game time is
// the scaled clock, so the requests all but stop while a panel pauses the game.
//
// One timer lives for the whole process: the first one created registers itself and
// is kept across scene loads; a copy made by a later load of a scene that holds one
// destroys itself.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class TimeGame : public Component {
public:
    float TargetTime = 180.0f;  // seconds of game time between two requests

    // The timer kept alive for the process; null before the first one is created.
    static TimeGame* Instance() { return instance.get(); }

    void Awake() override;
    void Start() override;
    // Runs before the first frame's Start too: it waits until the timer has its start.
    void FixedUpdate() override;

    double LastRequestTime() const { return time; }

private:
    static inline Handle<TimeGame> instance;

    double time = 0.0;  // game time of the last request, or of the timer's first frame
    bool started_ = false;
};

// Puts an ad timer into `scene` (a root object "TimeGame"). Every scene that may be
// the first one of the process holds one; only the first survives.
void PlaceTimeGame(Scene& scene, float targetTime = 180.0f);

}  // namespace hh
