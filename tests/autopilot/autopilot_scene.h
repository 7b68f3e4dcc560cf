#pragma once
// "The gameplay scene with the autopilot": a session that builds the game's own
// gameplay scene on a headless engine with the real physics, a fresh game state, and
// the countdown's text for a mission's time limit. Shared by the autopilot and scene
// suites.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "game/autopilot/autopilot_session.h"
#include "game/gameplay/game_handler.h"
#include "game/scenes/mission_layout.h"
#include "game/state/game_manager.h"

namespace hh::test {

// A time limit as the countdown shows it while it waits: "02:05".
inline std::string LimitText(const MissionLayout& m) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", m.minutes, m.seconds);
    return text;
}

class AutopilotScene : public ::testing::Test {
protected:
    void SetUp() override {
        DebugLog::SetEcho(false);
        DebugLog::Clear();
    }
    Engine& engine() { return session.GetEngine(); }
    GameHandler& Handler() { return *engine().FindObjectOfType<GameHandler>(); }

    AutopilotSession session{""};
};

}  // namespace hh::test
