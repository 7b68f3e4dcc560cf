// The gameplay scene's start and its controls: the truck at the mission's spawn point,
// the traffic spawner on it, the camera on it, the help overlay from the menu, the
// sound setting, the pause button and the small pause panel.

#include "engine/ui/button.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace hh::test {
namespace {

// Loads the gameplay scene under different settings and checks how it starts, then presses
// interface buttons by name and checks what they change. The fixture adds no set-up of its own, so
// a test first puts its values into the game state, the progress store or the language and then
// calls Load, which is when the scene picks them up. Results are read from the truck, camera,
// clock, HUD panels and audio volume.
class SceneStartTest : public GameplayScene {};

TEST_F(SceneStartTest, SelectedTruckStartsAtTheMissionSpawnPointWithTrafficAndCamera) {
    struct Case {
        int32_t vehicle, mission;
        const char* truck;
    };
    // Vehicle numbers count from zero while the truck names count from one, so vehicle 2 is
    // "Voltrak3". The suffix marks an instantiated copy.
    for (const Case& c : {Case{0, 0, "Voltrak1(Clone)"}, Case{2, 3, "Voltrak3(Clone)"}, Case{5, 14, "Voltrak6(Clone)"}}) {
        SCOPED_TRACE(c.truck);
        DebugLog::Clear();
        Game().vehicle_number = c.vehicle;
        Game().mission_no = c.mission;
        // The time scale and the playing flag are set wrong on purpose, so the later checks for
        // 1.0 and true prove that the load sets them.
        engine.clock.timeScale = 0.5;
        Game().isGamePlay = false;
        Load();

        GameObject& truck = Truck();
        EXPECT_EQ(truck.name, c.truck);
        EXPECT_LT(glm::distance(truck.Position(), SpawnPlace(c.mission)), 1e-4f);
        GameObject* traffic = engine.Find("TrafficSpawner");
        ASSERT_NE(traffic, nullptr);  // shown
        EXPECT_EQ(traffic->Parent(), &truck);
        EXPECT_LT(glm::distance(traffic->Position(), truck.Position()), 1e-4f);
        EXPECT_EQ(Camera().target.get(), &truck);
        EXPECT_DOUBLE_EQ(engine.clock.timeScale, 1.0);
        EXPECT_TRUE(Game().isGamePlay);
        EXPECT_TRUE(Mission(c.mission)->ActiveSelf());
        EXPECT_EQ(ActiveMission().trailers.size(), 3u);
        EXPECT_TRUE(DebugLog::Contains("Selected truck: " + std::to_string(c.vehicle)));
    }
}

TEST_F(SceneStartTest, UnknownTruckNumberFallsBackToTheFirstTruck) {
    // No truck has this number; the start must fall back to vehicle 0's truck instead of failing.
    Game().vehicle_number = 9;
    Load();
    EXPECT_EQ(Truck().name, "Voltrak1(Clone)");
}

TEST_F(SceneStartTest, HelpShowsOnlyWhenEnteredFromTheMenu) {
    Game().isFromMainMenu = true;
    Load();
    EXPECT_TRUE(Shown(hud.help.root));
    EXPECT_FALSE(Game().isFromMainMenu);
    EXPECT_TRUE(ui::PressButton(engine, "GotIt"));
    EXPECT_FALSE(Shown(hud.help.root));

    // The first load cleared the menu flag, so a second load, as after a restart, must not bring
    // the help back.
    Load();
    EXPECT_FALSE(Shown(hud.help.root));
}

TEST_F(SceneStartTest, StoredSoundSettingIsAppliedAtStart) {
    struct Case {
        bool written;
        int32_t audio;
        float volume;
        bool onButtonShown;
    };
    // With nothing stored the game starts muted, and only a stored 1 gives full volume; a 2 counts
    // as off. SoundON is the button that turns sound on, so it shows while the sound is off.
    for (const Case& c : {Case{false, 0, 0.0f, true}, Case{true, 1, 1.0f, false}, Case{true, 2, 0.0f, true}}) {
        SCOPED_TRACE(c.audio);
        ProgressStore::OpenInMemory();
        if (c.written) ProgressStore::Instance().SetInt(progress_keys::kAudio, c.audio);
        // Neither 0 nor 1, so each case passes only if the load really sets the volume.
        AudioListener::SetVolume(0.5f);
        Load();
        EXPECT_FLOAT_EQ(AudioListener::GetVolume(), c.volume);
        EXPECT_EQ(Shown(Handler().SoundON), c.onButtonShown);
        EXPECT_EQ(Shown(Handler().SoundOF), !c.onButtonShown);
    }
}

TEST_F(SceneStartTest, SoundButtonsSwapAndStoreTheSetting) {
    Load();
    EXPECT_TRUE(ui::PressButton(engine, "SoundON"));
    EXPECT_EQ(ProgressStore::Instance().GetInt(progress_keys::kAudio), 1);
    EXPECT_FLOAT_EQ(AudioListener::GetVolume(), 1.0f);
    EXPECT_FALSE(Shown(Handler().SoundON));
    EXPECT_TRUE(Shown(Handler().SoundOF));

    EXPECT_TRUE(ui::PressButton(engine, "SoundOF"));
    EXPECT_EQ(ProgressStore::Instance().GetInt(progress_keys::kAudio), 0);
    EXPECT_FLOAT_EQ(AudioListener::GetVolume(), 0.0f);
    EXPECT_TRUE(Shown(Handler().SoundON));
    EXPECT_FALSE(Shown(Handler().SoundOF));
}

TEST_F(SceneStartTest, PauseAsksForItsAdThenShowsThePausePanel) {
    Load();
    Handler().Buttons("pause");  // names are exact
    Handler().Buttons("");
    EXPECT_EQ(HostCalls("ShowPause"), 0);

    EXPECT_TRUE(ui::PressButton(engine, "Pause"));
    EXPECT_EQ(HostCalls("ShowPause"), 1);
    EXPECT_TRUE(Shown(hud.pause.root));
    StepSeconds(0.3);
    // Pausing slows time almost to a stop but not to zero.
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, 0.0001);

    EXPECT_TRUE(ui::PressButton(engine, "Resume"));
    // Time is back to normal at once, before the panel has finished closing.
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, 1.0);
    StepSeconds(0.3);  // it scales out first
    EXPECT_FALSE(Shown(hud.pause.root));
}

TEST_F(SceneStartTest, InterfaceTextsComeFromTheCurrentLanguage) {
    // Set before the load, since the texts are filled in as the interface is built. If the
    // language were refused, the checks below would mean nothing, so the test stops here.
    ASSERT_TRUE(Localization::Of(engine).SetCurrent("Chinese"));
    Load();
    GameObject& completed = *hud.completed.root;
    const Text* title = completed.FindChild("Panel")->FindChild("Header")->FindChild("Title")->GetComponent<Text>();
    EXPECT_EQ(title->text, "任务完成");
    const Text* banner = hud.objective.root->FindChild("Text")->GetComponent<Text>();
    EXPECT_EQ(banner->text, Localization::Of(engine).Get("objective"));
    Localization::Of(engine).SetCurrent("English");
}

// What the scene starts with: panels hidden, the banner shown at opacity 0, the failed
// panel's background small, every panel button reachable by its name once shown.
TEST_F(SceneStartTest, InterfaceStartsHiddenAndEveryButtonAnswersToItsName) {
    Load();
    EXPECT_FALSE(Shown(hud.completed.root));
    EXPECT_FALSE(Shown(hud.failed.root));
    EXPECT_FALSE(Shown(hud.pause.root));
    EXPECT_FALSE(Shown(hud.videoNotice.root));
    EXPECT_TRUE(Shown(hud.objective.root));
    // The length covers all three axes: an unscaled object gives about 1.73, and an even scale of
    // 0.5 gives about 0.87. Staying below 1 therefore needs a clearly shrunken background.
    EXPECT_LT(glm::length(hud.failed.root->FindChild("BackGround")->localScale), 1.0f);

    // Without a host that shows videos, "WatchVideoAd" brings the notice, closed by "Ok".
    hud.completed.root->SetActive(true);
    StepSeconds(0.3);
    // The order matters: "Ok" belongs to the notice that "WatchVideoAd" opens, and it has to close
    // before "Next" is pressed. The pause after each press gives panels time to open or close.
    for (const char* name : {"WatchVideoAd", "Ok", "Next"}) {
        EXPECT_TRUE(ui::PressButton(engine, name)) << name;
        StepSeconds(0.3);
    }
    hud.failed.root->SetActive(true);
    StepSeconds(0.3);
    for (const char* name : {"WatchVideoAd", "Ok", "GoToMenu"}) {
        EXPECT_TRUE(ui::PressButton(engine, name)) << name;
        StepSeconds(0.3);
    }
    EXPECT_TRUE(engine.Find("Restart") != nullptr);
}

}  // namespace
}  // namespace hh::test
