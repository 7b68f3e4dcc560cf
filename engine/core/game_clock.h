#pragma once
// The one scaled clock of the game. All game timers, routines, delayed calls and
// tweens run on `time`; a time scale of 0 is never used by the game.

#include <cstdint>

namespace hh {

struct GameClock {
    double timeScale = 1.0;
    double time = 0.0;              // scaled game seconds since the engine started
    double deltaTime = 0.0;         // scaled seconds of the current frame
    double unscaledDeltaTime = 0.0;  // real seconds of the current frame
    double realtime = 0.0;          // real seconds since the engine started
    double fixedDeltaTime = 1.0 / 120.0;  // scaled seconds per physics step
    double fixedTime = 0.0;         // scaled game time of the last physics step
    double interpolation = 0.0;     // 0..1: how far the frame is past the last step
    int maxFixedStepsPerFrame = 16;
    uint64_t frameCount = 0;
};

}  // namespace hh
