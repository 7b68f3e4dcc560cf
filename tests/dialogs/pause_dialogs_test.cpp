// The pause menu and the control settings panel: the scale-in and the delayed pause on
// the scaled clock, the buttons and their advertisements, the highlighter, the control
// style kept by the vehicle kit, and the desktop ways in (Escape, gamepad Start, the
// window losing focus).

#include "engine/input/headless_input.h"
#include "engine/render/app_focus.h"
#include "engine/ui/rect_transform.h"
#include "game/dialogs/game_paused_dialog.h"
#include "game/dialogs/settings_dialog.h"
#include "tests/gameplay/gameplay_fixture.h"
#include "vehiclekit/kit_settings.h"

namespace hh::test {
namespace {

class PauseDialogsTest : public GameplayScene {
protected:
    // The engine holds the input system; the fixture keeps just a reference, bound before SetUp
    // loads the scene.
    PauseDialogsTest() : input(engine.AddSystem<HeadlessInput>()) {}
    void SetUp() override {
        // A bare scene gives GoToMenu somewhere to land.
        engine.RegisterScene("MainMenu", [](Scene& s) { s.CreateObject("Menu"); });
        Load();
    }
    void TearDown() override {
        // The focus flag is static and outlives the engine. A test may end with it false, which
        // would otherwise reach the next test as a lost focus.
        AppFocus::Set(true);
    }
    // Waits past the 0.26 s mark, so callers start with the time scale already at 0.0001. A failed
    // assertion here leaves the helper alone, not the calling test.
    void OpenPause() {
        ASSERT_TRUE(ui::PressButton(engine, "Pause"));
        StepSeconds(0.3);
    }
    float BackgroundScale() const { return hud.pause.dialog->backGroundRectTrans->gameObject().localScale.x; }
    float HighlighterX() const { return hud.settings.dialog->highLighter->anchoredPosition.x; }
    // One frame is stepped so that the key is handled before the caller checks anything.
    void Tap(Key k) {
        input.TapKey(k);
        engine.Step(kFrame);
    }

    HeadlessInput& input;
};

TEST_F(PauseDialogsTest, ScalesInThenPausesAndResumeScalesOutAtFullSpeed) {
    ASSERT_TRUE(ui::PressButton(engine, "Pause"));
    EXPECT_TRUE(Shown(hud.pause.root));
    EXPECT_NEAR(BackgroundScale(), 0.3f, 0.02f);
    // The two waits straddle the pause: 0.25 s is just short of 0.26 s, and 0.25 + 0.05 = 0.30 s
    // is past it.
    StepSeconds(0.25);
    EXPECT_NEAR(BackgroundScale(), 1.0f, 1e-4f);
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, 1.0) << "not yet: the pause comes at 0.26 s";
    StepSeconds(0.05);
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, 0.0001);

    // Opening the menu may already have recorded host calls, so the count is compared with its
    // value here and not with zero.
    const size_t calls = host.calls.size();
    ASSERT_TRUE(ui::PressButton(engine, "Resume"));
    EXPECT_EQ(host.calls.size(), calls) << "Resume asks for no advertisement";
    // The clock must be restored at once and not after the animation: at 0.0001 the scale-out
    // would need thousands of real seconds.
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, 1.0);
    StepSeconds(0.2);
    EXPECT_TRUE(Shown(hud.pause.root)) << "still scaling out";
    // The result is ignored on purpose; what matters is that the settings panel stays hidden.
    ui::PressButton(engine, "Settings");
    EXPECT_FALSE(Shown(hud.settings.root)) << "no button acts while it closes";
    StepSeconds(0.1);
    EXPECT_FALSE(Shown(hud.pause.root));
    EXPECT_NEAR(BackgroundScale(), 0.3f, 1e-4f) << "where the next showing starts";
}

TEST_F(PauseDialogsTest, ResumeBeforeThePauseSetsInLeavesTheGameRunning) {
    ASSERT_TRUE(ui::PressButton(engine, "Pause"));
    // At 0.1 s the pause is still pending. The full second after Resume runs well past 0.26 s, so
    // a pause left scheduled would show up as a slowed clock.
    StepSeconds(0.1);
    ASSERT_TRUE(ui::PressButton(engine, "Resume"));
    StepSeconds(1.0);
    EXPECT_FALSE(Shown(hud.pause.root));
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, 1.0);
}

TEST_F(PauseDialogsTest, SettingsOverThePausedGameAndOkKeepsItPaused) {
    OpenPause();
    // Drops the calls made while opening the menu, so the count below belongs to the Settings
    // press.
    host.calls.clear();
    ASSERT_TRUE(ui::PressButton(engine, "Settings"));
    EXPECT_EQ(HostCalls("ShowYS"), 1);
    EXPECT_TRUE(Shown(hud.settings.root));
    EXPECT_FLOAT_EQ(HighlighterX(), 0.0f) << "the kit's default: the buttons";
    EXPECT_FALSE(ui::PressButton(engine, "Resume")) << "the settings panel covers the menu";

    // Paused, every choice puts the highlighter in place at once.
    struct Case {
        const char* button;
        bool wheel, tilt;
        float x;
    };
    const Case cases[] = {{"Steering", true, false, -170.0f},
                          {"Accelerometer", false, true, 180.0f},
                          {"Accelerometer", false, true, 180.0f},  // again: the same
                          {"Buttons", false, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(ui::PressButton(engine, c.button));
        EXPECT_FLOAT_EQ(HighlighterX(), c.x);
        EXPECT_EQ(KitSettings::Instance().useSteeringWheel, c.wheel);
        EXPECT_EQ(KitSettings::Instance().useAccelerometer, c.tilt);
        StepFrames(2);
    }
    ASSERT_TRUE(ui::PressButton(engine, "Ok"));
    // This second is only 0.1 ms of game time, so the panel has to close without relying on a
    // scaled animation.
    StepSeconds(1.0);
    EXPECT_FALSE(Shown(hud.settings.root));
    EXPECT_TRUE(Shown(hud.pause.root));
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, 0.0001);
    // Still one: neither the style choices nor Ok asked for another.
    EXPECT_EQ(HostCalls("ShowYS"), 1);
}

TEST_F(PauseDialogsTest, HighlighterSlidesWhileTheGameRuns) {
    hud.settings.root->SetActive(true);
    engine.Step(kFrame);
    hud.settings.dialog->Buttons("Steering");
    // The slide covers 170 units in about 0.25 s, so 0.125 s gives -85; the tolerance absorbs
    // frame rounding.
    StepSeconds(0.125);
    EXPECT_NEAR(HighlighterX(), -85.0f, 6.0f) << "half way";
    StepSeconds(0.15);
    EXPECT_FLOAT_EQ(HighlighterX(), -170.0f);
    // Choosing again before the slide ends goes to the new place, not the old one.
    hud.settings.dialog->Buttons("Accelerometer");
    // Leaves the slide from -170 to 180 part way, then slows the clock so that the next choice
    // must jump. A slide still alive would keep writing a position short of 180, so the exact 0
    // shows it was dropped.
    StepSeconds(0.1);
    engine.clock.timeScale = 0.0001;
    hud.settings.dialog->Buttons("Buttons");
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(HighlighterX(), 0.0f);
}

TEST_F(PauseDialogsTest, RestartAndGoToMenuAskForTheAdvertisementBeforeTheLoad) {
    // Each builder copies the host's calls at the moment its scene is built, which proves the
    // order: an advertisement requested after the load would be missing from the copy.
    std::vector<std::string> callsAtLoad;
    engine.RegisterScene("GamePlay", [&](Scene& s) {
        callsAtLoad = host.calls;
        Build(s);
    });
    engine.RegisterScene("MainMenu", [&](Scene& s) {
        callsAtLoad = host.calls;
        s.CreateObject("Menu");
    });
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case& c : {Case{"Restart", "GamePlay"}, Case{"GoToMenu", "MainMenu"}}) {
        SCOPED_TRACE(c.button);
        Load();
        OpenPause();
        // Both lists are emptied after the menu opens, leaving only what the button under test
        // causes.
        host.calls.clear();
        callsAtLoad.clear();
        ASSERT_TRUE(ui::PressButton(engine, c.button));
        engine.Step(kFrame);
        EXPECT_EQ(engine.ActiveSceneName(), c.scene);
        EXPECT_EQ(callsAtLoad, std::vector<std::string>{"ShowYS"});
    }
}

TEST_F(PauseDialogsTest, TheChosenStyleOutlivesRestartButNotTheProgram) {
    OpenPause();
    ASSERT_TRUE(ui::PressButton(engine, "Settings"));
    ASSERT_TRUE(ui::PressButton(engine, "Accelerometer"));
    ASSERT_TRUE(ui::PressButton(engine, "Ok"));
    ASSERT_TRUE(ui::PressButton(engine, "Restart"));
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, 1.0) << "the new game runs";
    EXPECT_TRUE(KitSettings::Instance().useAccelerometer);

    OpenPause();
    ASSERT_TRUE(ui::PressButton(engine, "Settings"));
    EXPECT_FLOAT_EQ(HighlighterX(), 180.0f) << "the restarted game's panel shows the style in force";
    // Checks a newly constructed value, because the shared instance still holds the accelerometer
    // choice.
    EXPECT_FALSE(KitSettings{}.useAccelerometer || KitSettings{}.useSteeringWheel)
        << "a new start of the program begins with the buttons";
}

// ---- the desktop ways in ------------------------------------------------------------------

TEST_F(PauseDialogsTest, EscapeOpensThePauseMenuAndClosesTheTopPanel) {
    Tap(Key::Escape);
    EXPECT_TRUE(Shown(hud.pause.root));
    EXPECT_EQ(HostCalls("ShowPause"), 1) << "the same way in as the pause button";
    ASSERT_NE(input.Focus().Focused(), nullptr);
    EXPECT_EQ(input.Focus().Focused()->gameObject().name, "Resume") << "ready for Enter";
    // Lets the delayed pause set in, so the settings panel is opened and closed over a stopped
    // game.
    StepSeconds(0.3);

    // Down to "Settings", Enter: the settings panel; Escape closes it alone.
    Tap(Key::Down);
    Tap(Key::Return);
    ASSERT_TRUE(Shown(hud.settings.root));
    Tap(Key::Escape);
    engine.Step(kFrame);
    EXPECT_FALSE(Shown(hud.settings.root));
    EXPECT_TRUE(Shown(hud.pause.root));
    EXPECT_EQ(input.Focus().Focused()->gameObject().name, "Settings") << "the focus comes back";
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, 0.0001);

    Tap(Key::Escape);
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, 1.0) << "Escape on the menu resumes";
    Tap(Key::Escape);  // while it scales out: it comes back
    // Long enough for the menu to scale in again and for its 0.26 s pause delay to run a second
    // time.
    StepSeconds(0.5);
    EXPECT_TRUE(Shown(hud.pause.root));
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, 0.0001);
    EXPECT_NEAR(BackgroundScale(), 1.0f, 1e-3f);
}

TEST_F(PauseDialogsTest, GamepadStartDoesTheSameAndResultPanelsIgnoreBoth) {
    input.ConnectGamepad();
    // Press and release both arrive before the next frame, and the press must still count.
    input.PressButton(GamepadButton::Start);
    input.ReleaseButton(GamepadButton::Start);
    engine.Step(kFrame);
    EXPECT_TRUE(Shown(hud.pause.root));
    StepSeconds(0.3);
    input.PressButton(GamepadButton::Start);
    input.ReleaseButton(GamepadButton::Start);
    StepSeconds(0.3);
    EXPECT_FALSE(Shown(hud.pause.root));

    hud.failed.root->SetActive(true);
    StepSeconds(0.3);
    Tap(Key::Escape);
    StepSeconds(0.3);
    EXPECT_FALSE(Shown(hud.pause.root)) << "no pause menu over a failed mission";
    EXPECT_TRUE(Shown(hud.failed.root));
}

TEST_F(PauseDialogsTest, LosingFocusPausesARunningMissionAndResumeGoesOnFromThere) {
    HitchTrailer(0);  // the countdown runs
    StepSeconds(5.0);
    const std::string shown = Display();
    AppFocus::Set(false);  // the player switched windows or minimised
    engine.Step(kFrame);
    EXPECT_TRUE(Shown(hud.pause.root));
    // At 0.0001 these 120 s add 0.012 s to the game, too little to move a display of whole
    // seconds.
    StepSeconds(120.0);  // away for two minutes
    EXPECT_EQ(Display(), shown);
    EXPECT_FALSE(FailedShown());
    AppFocus::Set(true);
    engine.Step(kFrame);
    EXPECT_TRUE(Shown(hud.pause.root)) << "coming back does not resume by itself";

    ASSERT_TRUE(ui::PressButton(engine, "Resume"));
    StepSeconds(3.0);
    EXPECT_NE(Display(), shown) << "the countdown goes on";
    // Turns the "MM:SS" display into seconds: "01:37" gives 1 * 60 + 37 = 97.
    const int left = std::stoi(Display().substr(0, 2)) * 60 + std::stoi(Display().substr(3, 2));
    const int before = std::stoi(shown.substr(0, 2)) * 60 + std::stoi(shown.substr(3, 2));
    // The margin of one covers rounding to whole seconds and the short stretch that ran before the
    // pause set in.
    EXPECT_NEAR(before - left, 3, 1);

    // Focus lost with a panel up opens nothing over it.
    hud.completed.root->SetActive(true);
    AppFocus::Set(false);
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(hud.pause.root));
}

// A result panel opened while the player drives by the keys rings its first choice at
// once, so the first Enter presses it (no arrow key needed to bring the ring up).
TEST_F(PauseDialogsTest, ResultPanelsOpenWithTheRingOnTheirFirstChoiceForTheKeys) {
    struct Case {
        const char* name;
        const char* first;
    };
    const Case cases[] = {{"completed", "Next"}, {"failed", "Restart"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        // Looked up after Load, since each case starts a new game with its own panels.
        GameObject* panel = std::string(c.first) == "Next" ? hud.completed.root.get() : hud.failed.root.get();
        ASSERT_NE(panel, nullptr);
        // Holding a driving key makes the keyboard the device in use without moving any focus, the
        // state in which the panel must ring its first choice unasked.
        input.PressKey(Key::Up);  // driving on the keys
        StepSeconds(0.5);
        input.ReleaseKey(Key::Up);
        engine.Step(kFrame);
        panel->SetActive(true);
        engine.Step(kFrame);
        ASSERT_NE(input.Focus().Focused(), nullptr);
        EXPECT_EQ(input.Focus().Focused()->gameObject().name, c.first);
        StepSeconds(0.3);
        Tap(Key::Return);
        StepSeconds(0.5);
        if (std::string(c.first) == "Next")
            EXPECT_FALSE(Shown(hud.completed.root)) << "the first Enter went on to the next mission";
        else
            EXPECT_FALSE(hud.failed.root.get() && Shown(hud.failed.root)) << "the first Enter restarted";
    }
}

}  // namespace
}  // namespace hh::test
