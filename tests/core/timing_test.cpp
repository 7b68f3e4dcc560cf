// Routines, delayed calls and tweens on the scaled clock.
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/ui.h"
#include "engine_fixture.h"

namespace hh::test {
namespace {

using Timing = SceneWithClock;

// Counts only waits that run to their end: a routine stopped midway never reaches the increment.
struct Waiter : Component {
    double waitFor = 3.0;
    int finished = 0;
    Routine Wait() {
        co_await WaitSeconds{waitFor};
        ++finished;
    }
    void Begin() { StartRoutine("Wait", Wait()); }
};

TEST_F(Timing, RoutineWaitsScaledSecondsAndStopsByName) {
    auto& w = scene().CreateObject("W").AddComponent<Waiter>();
    w.Begin();
    // Checks sit at 2.9 s and 3.1 s, either side of the 3 s wait, so rounding in the summed frame
    // times cannot decide the result.
    StepSeconds(2.9);
    EXPECT_EQ(w.finished, 0);
    EXPECT_EQ(w.RunningRoutines("Wait"), 1);
    StepSeconds(0.2);
    EXPECT_EQ(w.finished, 1);
    EXPECT_EQ(w.RunningRoutines("Wait"), 0);

    w.Begin();
    w.Begin();  // two of the same name: stopping the name stops both
    StepSeconds(1.0);
    w.StopRoutine("Wait");
    // Well past the 3 s mark of both stopped routines, so the count stays at 1 from the first run.
    StepSeconds(5.0);
    EXPECT_EQ(w.finished, 1);
}

TEST_F(Timing, RoutinesEndWhenTheirObjectIsHiddenOrDestroyed) {
    GameObject& go = scene().CreateObject("W");
    auto& w = go.AddComponent<Waiter>();
    w.Begin();
    StepSeconds(1.0);
    // Hidden and shown with no frame between. That alone ends the routine, and showing the object
    // does not resume it.
    go.SetActive(false);
    go.SetActive(true);
    StepSeconds(5.0);
    EXPECT_EQ(w.finished, 0);

    w.Begin();
    engine.Destroy(go);
    StepSeconds(5.0);  // no crash: the routine went with its component
}

TEST_F(Timing, TimeScaleSlowsRoutinesDelayedCallsAndTweens) {
    GameObject& go = scene().CreateObject("W");
    auto& w = go.AddComponent<Waiter>();
    w.waitFor = 3.0;
    int calls = 0;
    w.Invoke("Ping", 1.0f, [&] { ++calls; });
    engine.tweens.MoveLocalX(go, 10.0f, 2.0f);
    w.Begin();

    engine.clock.timeScale = 0.01;
    StepSeconds(10.0);  // 0.1 s of game time
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(w.finished, 0);
    // The move covers 10 units in 2 s, so 0.1 s of game time gives 10 * 0.1 / 2 = 0.5.
    EXPECT_NEAR(go.localPosition.x, 0.5f, 0.05f);

    engine.clock.timeScale = 1.0;
    // Brings game time to about 3.1 s, past the call at 1 s, the tween's end at 2 s and the
    // routine's at 3 s.
    StepSeconds(3.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(w.finished, 1);
    EXPECT_FLOAT_EQ(go.localPosition.x, 10.0f);
}

TEST_F(Timing, DelayedCallsSurviveHidingButNotDestructionOrCancelling) {
    GameObject& go = scene().CreateObject("Panel");
    auto& w = go.AddComponent<Waiter>();
    int hideCalls = 0, cancelled = 0;
    w.Invoke("DisableDialog", 0.26f, [&] { ++hideCalls; });
    w.Invoke("Other", 0.26f, [&] { ++cancelled; });
    w.CancelInvoke("Other");
    go.SetActive(false);
    // 0.2 s falls short of the 0.26 s delay and the next 0.1 s passes it, all while the object is
    // hidden.
    StepSeconds(0.2);
    EXPECT_EQ(hideCalls, 0);
    StepSeconds(0.1);
    EXPECT_EQ(hideCalls, 1);
    EXPECT_EQ(cancelled, 0);

    go.SetActive(true);
    w.Invoke("DisableDialog", 0.5f, [&] { ++hideCalls; });
    // Destroyed before the 0.5 s are up, so the pending call is dropped and the count stays at 1.
    engine.Destroy(go);
    StepSeconds(1.0);
    EXPECT_EQ(hideCalls, 1);
}

TEST_F(Timing, TweensStartFromTheCurrentValueAfterTheirDelayAndPingPongForever) {
    GameObject& go = scene().CreateObject("Banner");
    auto& group = go.AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0.0f; });
    ui::FadeAlpha(engine, go, 1.0f, 1.0f);
    // Created while alpha is still 0. Had it taken its start value now, it would fade from 0 to 0;
    // the 0.5 read at 5.5 s shows that it starts from the 1 left by the first fade.
    ui::FadeAlpha(engine, go, 0.0f, 1.0f).Delay(5.0f);
    StepSeconds(1.0);
    EXPECT_NEAR(group.alpha, 1.0f, 1e-3f);
    StepSeconds(3.9);
    EXPECT_NEAR(group.alpha, 1.0f, 1e-3f);
    StepSeconds(0.6);  // the second fade runs from 5 s to 6 s
    EXPECT_NEAR(group.alpha, 0.5f, 0.02f);
    StepSeconds(0.6);
    EXPECT_NEAR(group.alpha, 0.0f, 1e-3f);
    EXPECT_EQ(engine.tweens.Count(), 0u);

    group.alpha = 1.0f;
    // Alpha runs 1 to 0 in the first second and back to 1 in the next. At 2.5 s it is halfway down
    // again, and the tween still counts as live because it has no end.
    ui::FadeAlpha(engine, go, 0.0f, 1.0f).PingPong();
    StepSeconds(1.0);
    EXPECT_NEAR(group.alpha, 0.0f, 0.02f);
    StepSeconds(1.0);
    EXPECT_NEAR(group.alpha, 1.0f, 0.02f);
    StepSeconds(0.5);
    EXPECT_NEAR(group.alpha, 0.5f, 0.02f);
    EXPECT_EQ(engine.tweens.Count(), 1u);
    engine.tweens.CancelAll();
    StepFrames(1);
    EXPECT_EQ(engine.tweens.Count(), 0u);
}

TEST_F(Timing, ATweenWhoseTargetIsDestroyedEndsQuietly) {
    GameObject& go = scene().CreateObject("Box");
    engine.tweens.Scale(go, glm::vec3(2.0f), 1.0f);
    // Destroyed before the tween's first frame, so the tween has to drop out without touching its
    // target.
    engine.Destroy(go);
    StepSeconds(2.0);
    EXPECT_EQ(engine.tweens.Count(), 0u);
}

}  // namespace
}  // namespace hh::test
