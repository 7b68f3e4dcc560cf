// The how-to-play overlay on the gameplay screen: its two timed parts, the trailer
// coupling to the truck, the turning wheels, Reset in either part, and GotIt, none of
// which ever pauses the game.

#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <string>

#include "engine/input/headless_input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/tutorial/how_to_play.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace hh::test {
namespace {

class HowToPlayTest : public GameplayScene {
protected:
    void SetUp() override { Open(); }
    // A fresh scene with the overlay shown, as entering from the menu shows it; `start`
    // is where the layout put the truck.
    void Open() {
        Load();
        start = Truck2D();
        hud.help.root->SetActive(true);
    }
    HowToPlay& Tutorial() { return *hud.help.dialog; }
    glm::vec2 Truck2D() { return Tutorial().truck->anchoredPosition; }
    glm::vec2 Pick() { return glm::vec2(Tutorial().trailerPickPoint); }
    glm::vec2 Drop() { return glm::vec2(Tutorial().trailerDropPoint); }
    // Where a picture is on screen: its rectangle's centre on the reference canvas.
    glm::vec2 OnScreen(const Handle<RectTransform>& r) { return r->WorldRect({1280.0f, 720.0f}).Center(); }
    // A tyre's turn about the screen axis, degrees (+ anticlockwise).
    float Turn(int i) {
        const glm::quat q = Tutorial().tyres[size_t(i)]->localRotation;
        return glm::degrees(glm::eulerAngles(q).z);
    }
    bool Visible(const Handle<RectTransform>& r) { return r->gameObject().ActiveInHierarchy(); }
    GameObject* TrailerParent() { return Tutorial().trailer->gameObject().Parent(); }
    std::string Caption() { return Tutorial().infoText->text; }
    glm::vec4 CaptionColour() { return Tutorial().infoText->color; }
    // Steps of a quarter second add up exactly to the timeline's marks.
    void Run(double seconds) { StepSeconds(seconds, kFrame / 4.0); }

    glm::vec2 start{0.0f};
};

constexpr float kNear = 0.5f;  // canvas units

TEST_F(HowToPlayTest, TruckBacksOntoTheTrailerThenPullsItToTheGreenPoint) {
    ASSERT_TRUE(Localization::Of(engine).SetCurrent("Chinese"));
    Open();
    EXPECT_TRUE(Tutorial().IsFirstPart());
    EXPECT_TRUE(Visible(Tutorial().pickPoint));
    EXPECT_FALSE(Visible(Tutorial().dropPoint));

    Run(1.0);  // only the truck's wheels turn, anticlockwise, 90° a second
    EXPECT_NEAR(Turn(0), 90.0f, 1.0f);
    EXPECT_NEAR(Turn(1), Turn(0), 1e-3f);
    EXPECT_NEAR(Turn(2), 0.0f, 1e-3f);
    EXPECT_NEAR(Turn(3), 0.0f, 1e-3f);
    Run(1.0);  // half way to the trailer
    EXPECT_LT(glm::distance(Truck2D(), glm::mix(start, Pick(), 0.5f)), kNear);

    Run(2.05);  // 4.05 s: at the trailer, not yet coupled
    EXPECT_LT(glm::distance(Truck2D(), Pick()), kNear);
    EXPECT_TRUE(Tutorial().IsFirstPart());
    const glm::vec2 trailerBefore = OnScreen(Tutorial().trailer);

    Run(0.1);  // 4.15 s: the second part
    EXPECT_FALSE(Tutorial().IsFirstPart());
    EXPECT_TRUE(Tutorial().IsSecondPart());
    EXPECT_FALSE(Visible(Tutorial().pickPoint));
    EXPECT_TRUE(Visible(Tutorial().dropPoint));
    EXPECT_EQ(Caption(), "把送到到绿点");
    EXPECT_EQ(CaptionColour(), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(TrailerParent(), &Tutorial().truck->gameObject());
    // Coupled where it stood: it moved only with the truck since.
    const glm::vec2 truckMoved = Truck2D() - Pick();
    EXPECT_LT(glm::distance(OnScreen(Tutorial().trailer), trailerBefore + truckMoved), kNear);
    const float trailerTyre = Turn(2);
    Run(1.0);
    EXPECT_LT(Turn(2), trailerTyre - 80.0f);  // all four now turn clockwise

    Run(6.0);  // past 10.1 s: both at the drop point, wheels still turning
    EXPECT_LT(glm::distance(Truck2D(), Drop()), kNear);
    EXPECT_LT(glm::distance(OnScreen(Tutorial().trailer), trailerBefore + (Drop() - Pick())), kNear);
    const float still = Turn(0);
    Run(0.5);
    EXPECT_GT(std::abs(Turn(0) - still), 30.0f);
    EXPECT_DOUBLE_EQ(engine.clock.timeScale, 1.0);
    Localization::Of(engine).SetCurrent("English");
}

TEST_F(HowToPlayTest, ResetInTheFirstPartStartsOverAndPutsOffTheSecondPart) {
    Run(2.0);
    Tutorial().Reset();
    EXPECT_LT(glm::distance(Truck2D(), start), kNear);
    Run(4.0);  // 4.1 s after the first start, but only 4 s after the reset
    EXPECT_TRUE(Tutorial().IsFirstPart());
    EXPECT_LT(glm::distance(Truck2D(), Pick()), kNear);
    const float turning = Turn(0);
    Run(0.05);
    EXPECT_GT(Turn(0), turning);  // the truck's wheels turn again
    Run(0.1);
    EXPECT_TRUE(Tutorial().IsSecondPart());
}

TEST_F(HowToPlayTest, ResetInTheSecondPartUncouplesAndRestoresTheFirstPart) {
    ASSERT_TRUE(ui::PressButton(engine, "Reset"));  // replays from 0 at once
    const glm::vec2 trailerStart = Tutorial().trailer->anchoredPosition;
    const glm::vec2 trailerOnScreen = OnScreen(Tutorial().trailer);
    Run(6.0);
    ASSERT_TRUE(Tutorial().IsSecondPart());
    const glm::vec3 dropScale = Tutorial().dropPoint->gameObject().localScale;
    // Another animation of the game running at that moment goes on: the reset stops only
    // the panel's own.
    GameObject& other = hud.fuelButton->gameObject();
    engine.tweens.Scale(other, glm::vec3(1.2f), 1.0f).PingPong();

    ASSERT_TRUE(ui::PressButton(engine, "Reset"));
    EXPECT_TRUE(Tutorial().IsFirstPart());
    EXPECT_FALSE(Tutorial().IsSecondPart());
    EXPECT_EQ(TrailerParent(), hud.help.root.get());
    EXPECT_LT(glm::distance(Tutorial().trailer->anchoredPosition, trailerStart), kNear);
    EXPECT_LT(glm::distance(OnScreen(Tutorial().trailer), trailerOnScreen), kNear);
    EXPECT_LT(glm::distance(Truck2D(), start), kNear);
    EXPECT_TRUE(Visible(Tutorial().pickPoint));
    EXPECT_FALSE(Visible(Tutorial().dropPoint));
    EXPECT_EQ(Caption(), Localization::Of(engine).Get(HowToPlay::kFirstCaptionKey));
    EXPECT_EQ(CaptionColour(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Tutorial().pickPoint->gameObject().localScale, glm::vec3(1.0f));
    EXPECT_EQ(Tutorial().dropPoint->gameObject().localScale, dropScale);  // left as its pulse stopped
    EXPECT_TRUE(engine.tweens.IsTweening(other));
    EXPECT_FALSE(engine.tweens.IsTweening(Tutorial().dropPoint->gameObject()));
    Run(4.15);
    EXPECT_TRUE(Tutorial().IsSecondPart());
    EXPECT_EQ(TrailerParent(), &Tutorial().truck->gameObject());
}

TEST_F(HowToPlayTest, ReplayDuringTheLastTenSecondsLeavesTheCountdownBlinking) {
    missions[0].minutes = 0;
    missions[0].seconds = 20;
    Open();
    HitchTrailer(0);
    Text& display = *Handler().mission_time_text;
    // Into the blink, and on to a moment it has faded the countdown well down.
    for (int i = 0; i < 60 * 20 && !engine.tweens.IsTweening(display); ++i) engine.Step(kFrame);
    for (int i = 0; i < 60 && display.color.a > 0.3f; ++i) engine.Step(kFrame);
    ASSERT_LE(display.color.a, 0.3f);

    ASSERT_TRUE(ui::PressButton(engine, "Reset"));
    ASSERT_TRUE(Tutorial().IsFirstPart());
    // The blink goes on: within a second and a half the countdown is back at full strength.
    float high = 0.0f;
    for (int i = 0; i < 90; ++i) {
        engine.Step(kFrame);
        high = std::max(high, display.color.a);
    }
    EXPECT_GT(high, 0.95f);
    EXPECT_TRUE(engine.tweens.IsTweening(display));
}

// The pictures of the controls show what the player last used: key caps for the
// keyboard (the steering keys still, in place of the swinging wheel), the pad's
// controls, or the on-screen controls once a finger has touched the screen.
TEST_F(HowToPlayTest, TheControlsShownAreTheDeviceThePlayerLastUsed) {
    HeadlessInput& input = engine.AddSystem<HeadlessInput>();
    input.ConnectGamepad();
    auto picture = [&](const Handle<RectTransform>& r) { return r->gameObject().GetComponent<Image>(); };
    auto label = [&](const Handle<RectTransform>& r) { return r->gameObject().FindChild("Label")->GetComponent<Text>()->text; };
    GameObject* steeringKeys = hud.help.root->FindChild("SteeringKeys");
    ASSERT_NE(steeringKeys, nullptr);
    struct Case {
        const char* what;
        std::function<void()> act;
        std::string race, brake, raceIcon;
        bool keysForSteering;
        std::string steering;
    };
    const Case cases[] = {
        {"nothing used yet", [] {}, "\u2191\nW", "\u2193\nS", "", true, ""},
        // A shoulder button: A would press "Got it", which the ring stands on from the start.
        {"a pad button", [&] { input.PressButton(GamepadButton::LeftShoulder); }, "RT", "LT", "", false, "L"},
        {"a finger", [&] { input.FingerDown(1, {5.0f, 5.0f}); input.FingerUp(1, {5.0f, 5.0f}); }, "", "", "up", false, ""},
        {"a key", [&] { input.TapKey(Key::W); }, "\u2191\nW", "\u2193\nS", "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        engine.Step(kFrame);
        engine.Step(kFrame);
        EXPECT_EQ(label(Tutorial().race), c.race);
        EXPECT_EQ(label(Tutorial().brake), c.brake);
        EXPECT_EQ(picture(Tutorial().race)->icon, c.raceIcon);
        EXPECT_EQ(steeringKeys->ActiveSelf(), c.keysForSteering);
        EXPECT_EQ(label(Tutorial().steering), c.steering);
        // The wheel's own picture gives way to the still keys.
        EXPECT_EQ(picture(Tutorial().steering)->color.a == 0.0f, c.keysForSteering);
    }
}

TEST_F(HowToPlayTest, GotItHidesThePanelAndNothingEverPauses) {
    for (double at : {1.0, 5.0}) {
        SCOPED_TRACE(at);
        Open();
        const double before = engine.clock.time;
        Run(at);
        EXPECT_NEAR(engine.clock.time - before, at, 1e-6);  // the game ran at full speed
        EXPECT_DOUBLE_EQ(engine.clock.timeScale, 1.0);
        ASSERT_TRUE(ui::PressButton(engine, "GotIt"));
        EXPECT_FALSE(Shown(hud.help.root));
        EXPECT_DOUBLE_EQ(engine.clock.timeScale, 1.0);
        const float wheel = Turn(0);
        Run(1.0);
        EXPECT_FLOAT_EQ(Turn(0), wheel);  // hidden, the wheels stand still
        EXPECT_DOUBLE_EQ(engine.clock.timeScale, 1.0);
    }
}

TEST_F(HowToPlayTest, CaptionsFollowTheInterfaceLanguage) {
    struct Case {
        const char* language;
        const char* first;
        const char* second;
    };
    for (const Case& c : {Case{"Chinese", "从红点挑选拖车", "把送到到绿点"},
                          Case{"English", "Pick up a trailer at the red point", "Tow it to the green point"}}) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(Localization::Of(engine).SetCurrent(c.language));
        Game().isFromMainMenu = true;  // the way a player meets it
        Load();
        ASSERT_TRUE(Shown(hud.help.root));
        EXPECT_EQ(Caption(), c.first);
        Run(4.15);
        EXPECT_EQ(Caption(), c.second);
        Tutorial().Reset();
        EXPECT_EQ(Caption(), c.first);
    }
    Localization::Of(engine).SetCurrent("English");
}

}  // namespace
}  // namespace hh::test
