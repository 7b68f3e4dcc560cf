#pragma once
// The autopilot at the wheel of a game shown in a window, for people to watch: each
// frame it makes sure the gameplay scene has its autopilot, closes the how-to-play
// overlay, and once a mission is delivered leaves the completed panel up for a few
// seconds before pressing "Next", so the autopilot goes on with the next mission. After
// the last mission, or when a mission failed, the panel stays for the viewer.

#include "engine/core/handle.h"

namespace hh {

class Autopilot;
class Engine;
class GameHandler;

class AutopilotSpectator {
public:
    static constexpr double kPanelSeconds = 4.0;  // game seconds the completed panel stays up

    // Called once per frame, after the engine's step.
    void Tick(Engine& engine);

private:
    Handle<GameHandler> handler_;
    Handle<Autopilot> pilot_;
    double completedSince_ = -1.0;
};

}  // namespace hh
