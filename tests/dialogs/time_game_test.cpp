// The ad timer: one for the whole process whatever the scene loads, asking for the
// "Time" advertisement every TargetTime seconds of game time.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/host/desktop_host.h"
#include "engine/host/recording_host.h"
#include "game/dialogs/time_game.h"
#include "tests/core/engine_fixture.h"

namespace hh {
namespace {

class TimeGameTest : public test::SceneWithClock {
protected:
    static constexpr float kTarget = 60.0f;
    static constexpr double kFrame = 0.25;

    TimeGameTest() : host(engine.AddSystem<RecordingHost>()) {
        for (const char* name : {"MainMenu", "GamePlay"})
            engine.RegisterScene(name, [](Scene& s) { PlaceTimeGame(s, kTarget); });
    }
    void Load(const char* name) {
        engine.LoadScene(name);
        StepFrames(1, kFrame);
    }
    void Run(double gameSeconds) {
        const double until = engine.clock.time + gameSeconds - 1e-9;
        while (engine.clock.time < until) StepFrames(1, kFrame);
    }
    int Timers() {
        int n = 0;
        for (Scene* s : {&engine.ActiveScene(), &engine.PersistentScene()})
            for (const auto& root : s->Roots()) n += root->GetComponent<TimeGame>() != nullptr;
        return n;
    }
    int TimeCalls() const { return int(std::count(host.calls.begin(), host.calls.end(), "Time")); }

    RecordingHost& host;
};

TEST_F(TimeGameTest, OneTimerSurvivesSceneLoadsAndAsksEveryTargetTime) {
    Load("MainMenu");
    TimeGame* first = TimeGame::Instance();
    ASSERT_NE(first, nullptr);
    Run(40.0);
    Load("GamePlay");
    Load("MainMenu");
    EXPECT_EQ(TimeGame::Instance(), first);  // the later copies removed themselves
    EXPECT_EQ(Timers(), 1);
    EXPECT_EQ(TimeCalls(), 0);

    // Counted from the first timer's first frame, across the loads.
    Run(20.0);
    EXPECT_EQ(TimeCalls(), 1);
    Run(kTarget - 1.0);
    EXPECT_EQ(TimeCalls(), 1);
    Run(1.0);
    EXPECT_EQ(TimeCalls(), 2);
}

TEST_F(TimeGameTest, APausedGameAllButStopsTheRequests) {
    Load("GamePlay");
    engine.clock.timeScale = 0.001;  // the failed panel's standstill
    StepFrames(600, 1.0);  // ten minutes of real time
    EXPECT_EQ(TimeCalls(), 0);
    engine.clock.timeScale = 1.0;
    Run(kTarget);
    EXPECT_EQ(TimeCalls(), 1);
}

using TimeGameDesktopTest = test::SceneWithClock;

TEST_F(TimeGameDesktopTest, TheDesktopHostLogsEachRequest) {
    DebugLog::Clear();
    engine.AddSystem<DesktopHost>();
    engine.RegisterScene("MainMenu", [](Scene& s) { PlaceTimeGame(s, 30.0f); });
    engine.LoadScene("MainMenu");
    StepFrames(125, 0.25);
    const auto& lines = DebugLog::Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "host: Time"), 1);
}

}  // namespace
}  // namespace hh
