// The pause menu on the game's own "GamePlay" scene, worked through the devices a
// player has: the keyboard opens it, the mouse picks the steering wheel, and a finger
// dragging the on-screen wheel steers the truck with real physics.

#include <gtest/gtest.h>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/input/headless_input.h"
#include "engine/render/app_focus.h"
#include "engine/store/progress_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "engine/ui/text.h"
#include "game/dialogs/fuel_dialog_script.h"
#include "game/dialogs/fuel_gauge.h"
#include "game/gameplay/game_handler.h"
#include "game/state/progress_keys.h"
#include "game/scenes/game_boot.h"
#include "game/state/game_manager.h"
#include "game/maps/large_map.h"
#include "tests/core/engine_fixture.h"
#include "vehiclekit/kit_settings.h"
#include "engine/ui/text.h"
#include "vehiclekit/vehicle_controller.h"
#include "vehiclekit/vehicle_controls.h"
#include "vehiclekit/vehicle_kit_hooks.h"

namespace hh {
namespace {

class PauseSceneTest : public test::SceneWithClock {
protected:
    void SetUp() override {
        ProgressStore::OpenInMemory();
        GameManager::Instance().isFromMainMenu = false;
        BootOptions boot;
        boot.openStore = false;
        BootGame(engine, boot);
        input = dynamic_cast<HeadlessInput*>(engine.GetSystem<Input>());
        ASSERT_NE(input, nullptr);
        engine.LoadScene("GamePlay");
        StepSeconds(1.0);  // on its wheels
    }
    void TearDown() override {
        AppFocus::Set(true);
    }
    // Screen point (headless screens are 1280×720, y up) of the centre of a shown widget.
    glm::vec2 At(const std::string& name) {
        GameObject* go = engine.Find(name);
        EXPECT_NE(go, nullptr) << name << " is not shown";
        if (!go) return glm::vec2(-100.0f);
        return go->GetComponent<RectTransform>()->WorldRect(glm::vec2(1280.0f, 720.0f)).Center();
    }
    void Click(const std::string& name) {
        const glm::vec2 p = At(name);
        input->FingerDown(0, p);
        input->FingerUp(0, p);
        StepFrames(1);
    }
    bool Shown(const char* name) { return engine.Find(name) != nullptr; }
    GameObject& Truck() { return *engine.FindObjectOfType<GameHandler>()->selectedTruck; }
    float Heading() {
        const glm::vec3 f = Truck().Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    // Degrees the truck turns in `seconds` of driving at full throttle, starting from
    // rest where the scene put it.
    float TurnWhileDriving(double seconds) {
        const float before = Heading();
        input->PressKey(Key::Up);
        StepSeconds(seconds);
        input->ReleaseKey(Key::Up);
        float turn = Heading() - before;
        if (turn > 180.0f) turn -= 360.0f;
        if (turn < -180.0f) turn += 360.0f;
        return turn;
    }

    HeadlessInput* input = nullptr;
};

TEST_F(PauseSceneTest, EscapeThenTheSteeringWheelStyleThenADraggedWheelSteersTheTruck) {
    input->TapKey(Key::Escape);
    StepSeconds(0.5);
    ASSERT_TRUE(Shown("GamePausedDialog"));
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, 0.0001);
    EXPECT_TRUE(Shown("Left")) << "the kit starts with the steering buttons";

    Click("Settings");
    ASSERT_TRUE(Shown("SettingsDialog"));
    Click("Steering");
    EXPECT_TRUE(KitSettings::Instance().useSteeringWheel);
    Click("Ok");
    EXPECT_FALSE(Shown("SettingsDialog"));
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, 0.0001) << "still paused under the menu";
    Click("Resume");
    StepSeconds(0.5);
    EXPECT_FALSE(Shown("GamePausedDialog"));
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, 1.0);
    EXPECT_FALSE(Shown("Left"));
    ASSERT_TRUE(Shown("SteeringWheel"));

    // A finger takes the wheel at its top and turns it a quarter clockwise, then holds.
    const glm::vec2 hub = At("SteeringWheel");
    input->FingerDown(1, hub + glm::vec2(0.0f, 110.0f));
    StepFrames(1);
    for (int step = 1; step <= 9; ++step) {
        const float a = glm::radians(90.0f - 10.0f * step);
        input->MoveFinger(1, hub + 110.0f * glm::vec2(std::cos(a), std::sin(a)));
        StepFrames(1);
    }
    VehicleController* truck = Truck().GetComponent<VehicleController>();
    ASSERT_NE(truck, nullptr);
    EXPECT_NEAR(truck->input.steer, 90.0f / 270.0f, 0.02f) << "the truck is told to steer right";
    const float byWheel = TurnWhileDriving(3.0);
    input->FingerUp(1, hub + glm::vec2(110.0f, 0.0f));
    EXPECT_GT(std::abs(byWheel), 10.0f) << "the truck turned";

    // The same way as the right arrow key turns it.
    engine.LoadScene("GamePlay");
    StepSeconds(1.0);
    KitSettings::Instance().useSteeringWheel = false;
    input->PressKey(Key::Right);
    const float byKey = TurnWhileDriving(3.0);
    input->ReleaseKey(Key::Right);
    EXPECT_GT(byWheel * byKey, 0.0f) << byWheel << " by the wheel, " << byKey << " by the key";
}

// The trailer-backing assist is switched in the settings panel; its label says which,
// the truck's controller follows on resuming, and a restarted game keeps the choice.
TEST_F(PauseSceneTest, TheBackingAssistIsSwitchedInTheSettingsAndKeptAcrossARestart) {
    auto label = [&] { return engine.Find("BackingAssist")->FindChild("Label")->GetComponent<Text>()->text; };
    input->TapKey(Key::Escape);
    StepSeconds(0.5);
    Click("Settings");
    ASSERT_TRUE(Shown("BackingAssist"));
    const std::string on = label();
    Click("BackingAssist");
    EXPECT_FALSE(KitSettings::Instance().trailerBackingAssist);
    EXPECT_NE(label(), on);
    Click("Ok");
    Click("Resume");
    StepSeconds(0.5);
    EXPECT_FALSE(Truck().GetComponent<VehicleController>()->reversingAssist);

    engine.LoadScene("GamePlay");
    StepSeconds(1.0);
    EXPECT_FALSE(Truck().GetComponent<VehicleController>()->reversingAssist);
    input->TapKey(Key::Escape);
    StepSeconds(0.5);
    Click("Settings");
    EXPECT_NE(label(), on) << "shown off after the restart";
    Click("BackingAssist");
    EXPECT_TRUE(KitSettings::Instance().trailerBackingAssist);
    EXPECT_EQ(label(), on);
}

TEST_F(PauseSceneTest, TheMapKeyWaitsWhileTheHowToPlayOrThePauseMenuIsUp) {
    GameManager::Instance().isFromMainMenu = true;  // entered from the menu: the how-to-play shows
    engine.LoadScene("GamePlay");
    StepSeconds(0.5);
    LargeMap* map = engine.FindObjectOfType<LargeMap>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(Shown("HelpDialog"));
    auto tapM = [&] {
        input->TapKey(Key::M);
        StepFrames(1);
    };
    tapM();
    EXPECT_FALSE(map->IsShown()) << "the map opened beneath the how-to-play";
    EXPECT_TRUE(Shown("HelpDialog"));

    ASSERT_TRUE(ui::PressButton(engine, "GotIt"));
    StepFrames(1);
    tapM();
    EXPECT_TRUE(map->IsShown()) << "with the how-to-play closed, M opens the map";
    tapM();
    EXPECT_FALSE(map->IsShown());

    input->TapKey(Key::Escape);
    StepSeconds(0.2);
    ASSERT_TRUE(Shown("GamePausedDialog"));
    tapM();
    EXPECT_FALSE(map->IsShown()) << "the map opened beneath the pause menu";

    // Escape resumes; the menu shrinks away for a quarter of a second, and M pressed
    // meanwhile is the map's, not lost on the menu going away.
    input->TapKey(Key::Escape);
    StepFrames(1);
    StepSeconds(0.1);
    ASSERT_TRUE(Shown("GamePausedDialog")) << "still shrinking";
    tapM();
    EXPECT_TRUE(map->IsShown()) << "M right after Escape";
}

// The fuel panel by keyboard: F opens it and closes it again; "Fuel" in the pause menu
// ("BuyFuel") opens it in the menu's place; what is paid for shows on the gauge.
TEST_F(PauseSceneTest, FuelOpensByKeyAndFromThePauseMenuAndTheGaugeShowsWhatWasBought) {
    ProgressStore::Instance().SetInt(progress_keys::kPlayerEarning, 5000);
    FuelGauge* gauge = engine.FindObjectOfType<FuelGauge>();
    ASSERT_NE(gauge, nullptr);
    auto amount = [&] { return engine.Find("FuelGauge")->FindChild("Amount")->GetComponent<Text>()->text; };
    EXPECT_EQ(amount(), "0/100");
    auto tap = [&](Key k) {
        input->TapKey(k);
        StepFrames(1);
    };

    tap(Key::F);
    ASSERT_TRUE(Shown("FuelDialog"));
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, FuelDialogScript::kOpenTimeScale);
    tap(Key::Return);  // the focus is on "Plus": one step
    tap(Key::F);       // closes as "Cancel": nothing charged
    EXPECT_FALSE(Shown("FuelDialog"));
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, 1.0);
    EXPECT_EQ(ProgressStore::Instance().GetInt(progress_keys::kPlayerEarning), 5000);
    EXPECT_EQ(amount(), "0/100");

    tap(Key::Escape);
    StepSeconds(0.5);
    ASSERT_TRUE(Shown("GamePausedDialog"));
    ASSERT_TRUE(ui::PressButton(engine, "BuyFuel"));
    StepFrames(1);
    EXPECT_FALSE(Shown("GamePausedDialog"));
    ASSERT_TRUE(Shown("FuelDialog"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ui::PressButton(engine, "Plus"));
    ASSERT_TRUE(ui::PressButton(engine, "Fill"));
    StepFrames(1);
    EXPECT_FALSE(Shown("FuelDialog"));
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, 1.0);  // not left paused behind the fuel panel
    EXPECT_EQ(ProgressStore::Instance().GetInt(progress_keys::kPlayerEarning), 4700);
    EXPECT_EQ(amount(), "15/100");
    EXPECT_FLOAT_EQ(gauge->Shown(), 0.15f);
    StepSeconds(1.0);
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, 1.0);

    // Three clicks on "Plus" quicker than the frames are three steps, and so are three
    // presses of Enter on it.
    tap(Key::F);
    ASSERT_TRUE(Shown("FuelDialog"));
    const glm::vec2 plus = At("Plus");
    for (int i = 0; i < 3; ++i) {
        input->FingerDown(0, plus);
        input->FingerUp(0, plus);
    }
    StepFrames(3);
    EXPECT_EQ(engine.Find("Stepper")->FindChild("Amount")->GetComponent<Text>()->text, "300");
    // After the mouse the first Enter only brings the ring back, on "Plus"; then two steps.
    for (int i = 0; i < 3; ++i) input->TapKey(Key::Return);
    StepFrames(3);
    EXPECT_EQ(engine.Find("Stepper")->FindChild("Amount")->GetComponent<Text>()->text, "500");
    tap(Key::F);

    // The pause menu opens again as it always does, from its closed size.
    tap(Key::Escape);
    StepSeconds(0.5);
    ASSERT_TRUE(Shown("GamePausedDialog"));
    EXPECT_NEAR(engine.Find("GamePausedDialog")->FindChild("BackGround")->localScale.x, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace hh
