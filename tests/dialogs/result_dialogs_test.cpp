// The result panels and the objective banner: what they show, their animations on the
// scaled clock, that they run only on the change from hidden to shown, and their buttons.

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/dialogs/mission_completed_dialog.h"
#include "game/dialogs/mission_failed_dialog.h"
#include "game/dialogs/objective_dialog.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace hh::test {
namespace {

// Loads the gameplay scene, shows a panel by activating its root or by playing to a delivery or a
// time-out, then steps the clock and reads back texts, alpha, scale, time scale and the calls the
// host recorded. SetUp loads the scene once. Tests that change mission data or the shared game
// state call Load again, so that the scene starts from the change. The accessors go through hud on
// each call and keep no pointer of their own across a reload.
class ResultDialogsTest : public GameplayScene {
protected:
    void SetUp() override { Load(); }
    float CompletedAlpha() { return hud.completed.root->GetComponent<CanvasGroup>()->alpha; }
    glm::vec3 FailedScale() { return hud.failed.dialog->backGroundRectTrans->gameObject().localScale; }
    Text& Earned() { return *hud.completed.dialog->youEarnedText; }
    Text& Time() { return *hud.completed.dialog->timeText; }
    // Not part of SetUp, because one test needs "MainMenu" to be unregistered. The scene holds a
    // single bare object, so nothing in it can touch the clock.
    void RegisterMenu() {
        engine.RegisterScene("MainMenu", [](Scene& s) { s.CreateObject("Menu"); });
    }
};

// ---- completed panel --------------------------------------------------------------------

TEST_F(ResultDialogsTest, CompletedPanelShowsRewardAndTimeAndFadesIn) {
    struct Case {
        int32_t reward;
        const char* time;
        const char* earned;
    };
    for (const Case& c : {Case{500, "01:37", "500$"}, Case{0, "00:00", "0$"}}) {
        SCOPED_TRACE(c.earned);
        // A fresh scene for each case: the panel must be hidden again, or activating it would not
        // count as a showing.
        Load();
        // The check below compares the whole list, so calls recorded during the load must go
        // first.
        host.calls.clear();
        // Reward and time are set before the panel is activated, since the texts are filled in at
        // that moment and do not follow later changes.
        Game().mission_reward = c.reward;
        Game().end_mission_time = c.time;
        hud.completed.root->SetActive(true);
        EXPECT_EQ(host.calls, std::vector<std::string>{"ShowDie"});
        EXPECT_EQ(Earned().text, c.earned);
        EXPECT_EQ(Time().text, c.time);
        // The fade takes 0.25 s, so 0.125 s is halfway; the tolerance allows for whole frames. The
        // next 0.15 s goes past the end, where alpha must be exactly 1.
        StepSeconds(0.125);
        EXPECT_NEAR(CompletedAlpha(), 0.5f, 0.05f);
        StepSeconds(0.15);
        EXPECT_FLOAT_EQ(CompletedAlpha(), 1.0f);
        EXPECT_DOUBLE_EQ(engine.clock.timeScale, 1.0);  // it does not pause
    }
}

TEST_F(ResultDialogsTest, EndTimeReadsZeroUntilTheFirstDelivery) {
    hud.completed.root->SetActive(true);
    EXPECT_EQ(Time().text, "00:00");
}

TEST_F(ResultDialogsTest, DeliveryShowsTheCompletedPanelWithWhatWasEarned) {
    Deliver(1);
    EXPECT_TRUE(CompletedShown());
    EXPECT_EQ(Earned().text, "750$");
    // Compared with the shared state and not a literal, as the time depends on how long the
    // delivery took.
    EXPECT_EQ(Time().text, Game().end_mission_time);
    EXPECT_EQ(HostCalls("ShowDie"), 1);
}

TEST_F(ResultDialogsTest, CompletedPanelShownAgainWhileShowingDoesNotRestart) {
    hud.completed.root->SetActive(true);
    StepSeconds(0.3);
    // A second run of the showing would put "123$" in the text, and 0.1 s into a new fade alpha
    // would be near 0.4.
    Game().mission_reward = 123;
    hud.completed.root->SetActive(true);
    StepSeconds(0.1);
    EXPECT_EQ(HostCalls("ShowDie"), 1);
    EXPECT_EQ(Earned().text, "0$");
    EXPECT_FLOAT_EQ(CompletedAlpha(), 1.0f);
}

TEST_F(ResultDialogsTest, NextFadesOutThenHidesAndTheNextShowingFadesInFromZero) {
    hud.completed.root->SetActive(true);
    StepSeconds(0.3);
    EXPECT_TRUE(ui::PressButton(engine, "Next"));
    // Fading out also takes 0.25 s. The panel is still active at the moment alpha reaches 0 and is
    // hidden just after, hence the two separate checks.
    StepSeconds(0.25);
    EXPECT_NEAR(CompletedAlpha(), 0.0f, 1e-4f);
    EXPECT_TRUE(CompletedShown());
    StepSeconds(0.05);
    EXPECT_FALSE(CompletedShown());
    EXPECT_FLOAT_EQ(CompletedAlpha(), 0.0f);

    hud.completed.root->SetActive(true);
    EXPECT_EQ(HostCalls("ShowDie"), 2);
    // Half alpha here proves the second fade began at 0; a panel left at full alpha would read 1.
    StepSeconds(0.125);
    EXPECT_NEAR(CompletedAlpha(), 0.5f, 0.05f);
}

TEST_F(ResultDialogsTest, NextOnTheLastMissionOnlyHidesThePanel) {
    // Set before Load, so that the scene starts on this mission. Delivering mission 0 moves the
    // number on to 1, but here it must stay at 14.
    Game().mission_no = 14;
    Load();
    Deliver(0);
    StepSeconds(0.3);
    EXPECT_TRUE(ui::PressButton(engine, "Next"));
    StepSeconds(0.5);
    EXPECT_FALSE(CompletedShown());
    EXPECT_EQ(Game().mission_no, 14);
    EXPECT_FALSE(Mission(14)->ActiveSelf());
}

TEST_F(ResultDialogsTest, WatchVideoAdChangesNothingOnEitherPanel) {
    for (bool failed : {false, true}) {
        SCOPED_TRACE(failed);
        Load();
        GameObject* panel = failed ? hud.failed.root.get() : hud.completed.root.get();
        panel->SetActive(true);
        StepSeconds(0.5);
        // The two panels differ by now: the failed one has slowed the clock, the completed one has
        // not. Comparing with the value before the press suits both.
        const double scale = engine.clock.timeScale;
        const size_t calls = host.calls.size();
        EXPECT_TRUE(ui::PressButton(engine, "WatchVideoAd"));
        StepSeconds(0.5);
        EXPECT_TRUE(panel->ActiveInHierarchy());
        EXPECT_DOUBLE_EQ(engine.clock.timeScale, scale);
        EXPECT_EQ(host.calls.size(), calls);
        EXPECT_EQ(engine.ActiveSceneName(), "GamePlay");
    }
}

TEST_F(ResultDialogsTest, UnknownButtonNamesAreIgnored) {
    hud.completed.root->SetActive(true);
    // Names must match exactly: these differ from the real buttons only in case, or are empty.
    hud.completed.dialog->Buttons("next");
    hud.failed.dialog->Buttons("restart");
    hud.completed.dialog->Buttons("");
    StepSeconds(0.5);
    EXPECT_TRUE(CompletedShown());
    EXPECT_EQ(engine.ActiveSceneName(), "GamePlay");
}

// ---- leaving for the menu ---------------------------------------------------------------

TEST_F(ResultDialogsTest, GoToMenuLoadsTheMenuAndLeavesTheClockAsItIs) {
    RegisterMenu();
    hud.failed.root->SetActive(true);
    StepSeconds(0.3);
    // Makes sure the slowdown has really happened, or the last check would prove nothing about the
    // clock being left alone.
    ASSERT_DOUBLE_EQ(engine.clock.timeScale, MissionFailedDialog::kPausedTimeScale);
    EXPECT_TRUE(ui::PressButton(engine, "GoToMenu"));
    // The press only asks for the scene; the change takes place within the next step.
    engine.Step(kFrame);
    EXPECT_EQ(engine.ActiveSceneName(), "MainMenu");
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, MissionFailedDialog::kPausedTimeScale);
}

TEST_F(ResultDialogsTest, GoToMenuWithoutAMenuSceneStaysInTheGame) {
    hud.completed.root->SetActive(true);
    StepSeconds(0.3);
    EXPECT_TRUE(ui::PressButton(engine, "GoToMenu"));
    engine.Step(kFrame);
    EXPECT_EQ(engine.ActiveSceneName(), "GamePlay");
    EXPECT_TRUE(DebugLog::Contains("scene not registered: MainMenu"));
}

// ---- failed panel -----------------------------------------------------------------------

TEST_F(ResultDialogsTest, FailedPanelScalesInThenSlowsTheGame) {
    // Read while the panel is still hidden, as the starting scale. Halfway through the 0.25 s the
    // scale is the mean of start and 1: a start of 0.2 would give 0.6.
    const float small = FailedScale().x;
    hud.failed.root->SetActive(true);
    EXPECT_EQ(host.calls, std::vector<std::string>{"ShowYS"});
    engine.Step(0.125);
    EXPECT_NEAR(FailedScale().x, (small + 1.0f) * 0.5f, 1e-3f);
    engine.Step(0.125);
    EXPECT_NEAR(FailedScale().x, 1.0f, 1e-4f);
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, 1.0);  // still animating at normal speed
    // The slowdown comes only in a step after the one that completes the scaling.
    engine.Step(0.02);
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, MissionFailedDialog::kPausedTimeScale);
}

// The countdown asks for the failed panel on every frame after time is up; it animates
// and pauses once.
TEST_F(ResultDialogsTest, FailedPanelAskedForAgainDoesNotRerun) {
    // A limit of one second, set before Load. Three seconds then cover the time-out, the animation
    // and the slowdown, with many frames to spare in which the panel is asked for again.
    missions[0].minutes = 0;
    missions[0].seconds = 1;
    Load();
    HitchTrailer(0);
    StepSeconds(3.0);
    ASSERT_TRUE(FailedShown());
    // Scale and clock are put at values a second run would overwrite: within the next second it
    // would bring the scale to 1 and slow the clock.
    hud.failed.dialog->backGroundRectTrans->gameObject().localScale = glm::vec3(0.5f);
    engine.clock.timeScale = 1.0;
    StepSeconds(1.0);
    EXPECT_EQ(HostCalls("ShowYS"), 1);
    EXPECT_FLOAT_EQ(FailedScale().x, 0.5f);
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, 1.0);
}

// "Restart" replays the mission now held in the shared state, at normal speed, in the
// waiting state, at that mission's spawn point and without the help overlay.
TEST_F(ResultDialogsTest, RestartReplaysTheCurrentMissionWithoutTheHelp) {
    // Makes the help show on the first load, so that its absence after "Restart" means something.
    Game().isFromMainMenu = true;
    Load();
    ASSERT_TRUE(Shown(hud.help.root));
    ui::PressButton(engine, "GotIt");
    Deliver(0);  // mission 0 delivered: the scene carries on with mission 1
    ASSERT_EQ(Game().mission_no, 1);
    StepSeconds(0.5);
    ui::PressButton(engine, "Next");
    StepSeconds(0.5);
    // Hitching starts the countdown, so the restart has a running clock to set back to "02:00" and
    // stop.
    HitchTrailer(0);
    StepSeconds(1.0);
    hud.failed.root->SetActive(true);
    StepSeconds(0.3);

    EXPECT_TRUE(ui::PressButton(engine, "Restart"));
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, 1.0);
    engine.Step(kFrame);  // the reload happens at the end of this frame
    engine.Step(kFrame);  // the new scene's first frame
    EXPECT_EQ(engine.ActiveSceneName(), "GamePlay");
    EXPECT_EQ(Game().mission_no, 1);
    EXPECT_FALSE(Shown(hud.help.root));
    EXPECT_FALSE(FailedShown());
    EXPECT_EQ(Display(), "02:00");
    EXPECT_FALSE(Handler().CountdownRunning());
    EXPECT_LT(glm::distance(Truck().Position(), SpawnPlace(1)), 1e-4f);
    EXPECT_EQ(ActiveMission().trailers.size(), 3u);
}

// ---- objective banner -------------------------------------------------------------------

TEST_F(ResultDialogsTest, ObjectiveBannerFadesInStaysFadesOutAndHides) {
    // Seconds from the banner's start: alpha rises from 0 to 1, holds until 5, falls until 6, then
    // the banner hides. The checks fall at 0.5, 1.5, 5, 5.5, 5.95 and 6.05.
    GameObject& banner = *hud.objective.root;
    const CanvasGroup& group = *banner.GetComponent<CanvasGroup>();
    StepSeconds(0.5 - kFrame);  // the scene's first frame was the banner's start
    EXPECT_NEAR(group.alpha, 0.5f, 0.05f);
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    StepSeconds(3.5);  // 5 s
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    StepSeconds(0.5);
    EXPECT_NEAR(group.alpha, 0.5f, 0.05f);
    StepSeconds(0.45);
    EXPECT_TRUE(banner.ActiveSelf());
    StepSeconds(0.1);
    EXPECT_FALSE(banner.ActiveSelf());

    // Nothing shows it again; if something did, the sequence would not run twice.
    banner.SetActive(true);
    // Longer than the whole six-second sequence, so a second run would have ended by hiding the
    // banner again.
    StepSeconds(7.0);
    EXPECT_TRUE(banner.ActiveSelf());
    EXPECT_NEAR(group.alpha, 0.0f, 1e-4f);
}

TEST_F(ResultDialogsTest, ObjectiveBannerRunsOnTheScaledClock) {
    // On unscaled time ten seconds would outlast the sequence and leave the banner hidden; at this
    // scale alpha has only reached about 0.1.
    engine.clock.timeScale = 0.01;
    StepSeconds(10.0);  // 0.1 s of game time
    EXPECT_LT(hud.objective.root->GetComponent<CanvasGroup>()->alpha, 0.2f);
    EXPECT_TRUE(hud.objective.root->ActiveSelf());
}

}  // namespace
}  // namespace hh::test
