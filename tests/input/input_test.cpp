/*
 * Checks how raw key, gamepad, touch and tilt events become the state that game code polls each
 * frame. Tests on the headless back end stage events first and then step a frame; a query shows
 * the new state only after that step, so stage, step and check have to stay in this order. A
 * second fixture adds a canvas with one button and follows finger events through to click
 * callbacks. The last tests hand hand-built SDL events to the SDL back end and call its static key
 * and tilt conversions directly.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/engine.h"
#include "engine/input/headless_input.h"
#include "engine/input/sdl_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/core/engine_fixture.h"

namespace hh {
namespace {

// Adds a HeadlessInput to the engine before each test, so stepping the engine's frames also
// applies whatever the test has staged on it.
class InputTest : public test::SceneWithClock {
protected:
    InputTest() : input(engine.AddSystem<HeadlessInput>()) {}
    void Frame() { StepFrames(1); }

    // A reference has to be bound in the constructor's initialiser list, so derived fixtures and
    // test bodies can rely on it being there.
    HeadlessInput& input;
};

// Down and up are edges that last one frame, while held is a level. Press gives down and held, the
// next frame held alone, and the release frame gives up with held already false.
TEST_F(InputTest, KeyIsPressedForOneFrameHeldUntilReleased) {
    input.PressKey(Key::C);
    EXPECT_FALSE(input.GetKey(Key::C));  // nothing changes between frames
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::C));
    EXPECT_TRUE(input.GetKey(Key::C));
    EXPECT_TRUE(input.AnyKeyDown());
    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::C));
    EXPECT_TRUE(input.GetKey(Key::C));
    EXPECT_FALSE(input.AnyKeyDown());
    EXPECT_TRUE(input.AnyKey());
    input.ReleaseKey(Key::C);
    Frame();
    EXPECT_TRUE(input.GetKeyUp(Key::C));
    EXPECT_FALSE(input.GetKey(Key::C));
    EXPECT_FALSE(input.AnyKey());
}

// Press and release land in the same frame, so both edges read true while GetKey is false. Code
// that polls GetKey alone would miss such a tap.
TEST_F(InputTest, TapBetweenFramesStillCountsAsAPress) {
    input.TapKey(Key::Escape);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetKeyUp(Key::Escape));
    EXPECT_FALSE(input.GetKey(Key::Escape));
    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::Escape));
}

// Presses faster than the frames: each one reads as a press, on frames one after
// another, and none is lost.
TEST_F(InputTest, ThreePressesBetweenTwoFramesReadAsThreePresses) {
    // Pairs a way to stage one press with a way to recognise it in a frame, so the same counting
    // loop serves all three devices.
    struct Case {
        const char* what;
        std::function<void()> press;  // one press and release
        std::function<bool()> pressed;
    };
    const Case cases[] = {
        {"a key", [&] { input.TapKey(Key::Down); }, [&] { return input.GetKeyDown(Key::Down); }},
        {"a gamepad button",
         [&] {
             input.PressButton(GamepadButton::South);
             input.ReleaseButton(GamepadButton::South);
         },
         [&] { return input.GetButtonDown(GamepadButton::South); }},
        {"a finger",
         [&] {
             input.FingerDown(0, {10, 10});
             input.FingerUp(0, {10, 10});
         },
         [&] {
             // The finger is looked up again in each frame and may be null once the touch is over,
             // hence the test before reading it. A whole tap shows both down and up in one frame.
             const Finger* f = input.GetFinger(0);
             return f && f->down && f->up;
         }},
    };
    input.ConnectGamepad();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 3; ++i) c.press();
        int frames = 0;
        // Five frames for three presses: the first three should each report one, and the two spare
        // ones would expose a fourth. They also let the queue run dry before the next case starts.
        for (int i = 0; i < 5; ++i) {
            Frame();
            if (c.pressed()) ++frames;
            EXPECT_LE(input.Fingers().size(), 1u) << "one finger at a time";
        }
        EXPECT_EQ(frames, 3);
        // Every press was paired with a release, so nothing may be left held once the presses are
        // played out.
        EXPECT_FALSE(input.GetKey(Key::Down));
        EXPECT_FALSE(input.GetButton(GamepadButton::South));
    }
    // Events behind a held-back press keep their order: Escape after the second Down
    // comes with it, not before it.
    input.TapKey(Key::Down);
    input.TapKey(Key::Down);
    input.TapKey(Key::Escape);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::Down));
    EXPECT_FALSE(input.GetKeyDown(Key::Escape));
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::Down));
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
}

TEST_F(InputTest, FingerMovementIsMeasuredFrameToFrame) {
    // The handlers below hold this vector by reference, so they must not be called once it has
    // gone out of scope.
    std::vector<std::string> events;
    input.AddFingerDownHandler([&](const Finger& f) { events.push_back("down " + std::to_string(f.index)); });
    input.AddFingerUpHandler([&](const Finger& f) { events.push_back("up " + std::to_string(f.index)); });

    input.FingerDown(1, {100, 200});
    input.MoveFinger(1, {110, 205});
    Frame();
    ASSERT_NE(input.GetFinger(1), nullptr);
    EXPECT_TRUE(input.GetFinger(1)->down);
    // Movement before the first frame counts from the touch point: (110, 205) minus (100, 200) is
    // (10, 5).
    EXPECT_EQ(input.GetFinger(1)->delta, glm::vec2(10, 5));

    input.MoveFinger(1, {120, 215});
    input.MoveFinger(1, {150, 195});  // several moves in one frame add up
    Frame();
    EXPECT_FALSE(input.GetFinger(1)->down);
    // Measured from the last frame's position, (110, 205), to the final one, (150, 195). The stop
    // at (120, 215) leaves no trace in the delta.
    EXPECT_EQ(input.GetFinger(1)->delta, glm::vec2(40, -10));

    Frame();
    EXPECT_EQ(input.GetFinger(1)->delta, glm::vec2(0, 0));

    input.FingerUp(1, {150, 195});
    Frame();
    ASSERT_NE(input.GetFinger(1), nullptr);  // listed for the frame it lifts in
    EXPECT_TRUE(input.GetFinger(1)->up);
    Frame();
    EXPECT_EQ(input.GetFinger(1), nullptr);
    // Each handler ran once for the whole touch; neither the moves nor the frame spent resting
    // called them.
    EXPECT_EQ(events, (std::vector<std::string>{"down 1", "up 1"}));
}

TEST_F(InputTest, FingerHandlerMayRemoveItselfAndOthersKeepGettingEvents) {
    int first = 0, second = 0;
    // Declared before the handler and captured by reference, because the id is known only after
    // AddFingerDownHandler returns. Captured by value, it would still be 0 when the handler runs.
    int id = 0;
    id = input.AddFingerDownHandler([&](const Finger&) {
        ++first;
        input.RemoveFingerHandler(id);
    });
    input.AddFingerDownHandler([&](const Finger&) { ++second; });
    // The first touch calls both handlers and the first one removes itself during that call; the
    // second handler must still be reached. The second touch finds just the second handler, giving
    // 1 and 2.
    for (int i = 0; i < 2; ++i) {
        input.FingerDown(0, {1, 1});
        input.FingerUp(0, {1, 1});
        Frame();
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(InputTest, GamepadAndTiltReadAsStagedAndDisconnectClearsThePad) {
    EXPECT_FALSE(input.HasGamepad());
    EXPECT_FALSE(input.HasAccelerometer());
    input.ConnectGamepad();
    input.SetLeftStick({-0.5f, 2.0f});
    input.SetTriggers(0.25f, 1.0f);
    input.PressButton(GamepadButton::North);
    input.SetTilt(-20.0f);
    Frame();
    EXPECT_TRUE(input.HasGamepad());
    // The staged y of 2.0 is clamped to 1.0, while -0.5 is within range and passes unchanged.
    EXPECT_EQ(input.LeftStick(), glm::vec2(-0.5f, 1.0f));
    EXPECT_FLOAT_EQ(input.RightTrigger(), 1.0f);
    EXPECT_TRUE(input.GetButtonDown(GamepadButton::North));
    EXPECT_TRUE(input.HasAccelerometer());
    EXPECT_FLOAT_EQ(input.TiltAngle(), -20.0f);

    // North and the right trigger are deliberately not released first: unplugging alone has to
    // bring both back to rest.
    input.ConnectGamepad(false);
    Frame();
    EXPECT_FALSE(input.GetButton(GamepadButton::North));
    EXPECT_FLOAT_EQ(input.RightTrigger(), 0.0f);
}

// The device last used, step by step: what each does to it, the mouse (finger 0) and a
// resting stick or slight trigger touching nothing.
TEST_F(InputTest, LastDeviceFollowsTheKeysThePadAndTouchButNotTheMouse) {
    // The keyboard is the answer before any device has been touched.
    EXPECT_EQ(input.LastDevice(), InputDevice::Keyboard);
    input.ConnectGamepad();
    // One action and the device expected after the frame that applies it.
    struct Step {
        const char* what;
        std::function<void()> act;
        InputDevice after;
    };
    // The order matters, since each step starts from the state the last one left. South is never
    // released, yet the following key wins, so a button merely held does not claim the device
    // again. The stick at (0.2, 0.1) is ignored and at -0.8 it counts. The mouse click comes while
    // the keyboard is current, so an unchanged answer shows it was ignored.
    const Step steps[] = {
        {"a pad button", [&] { input.PressButton(GamepadButton::South); }, InputDevice::Gamepad},
        {"a key", [&] { input.TapKey(Key::W); }, InputDevice::Keyboard},
        {"the stick a little off centre", [&] { input.SetLeftStick({0.2f, 0.1f}); }, InputDevice::Keyboard},
        {"the right trigger pulled", [&] { input.SetTriggers(0.0f, 0.9f); }, InputDevice::Gamepad},
        {"a key again", [&] { input.SetTriggers(0.0f, 0.0f); input.TapKey(Key::Up); }, InputDevice::Keyboard},
        {"a mouse click", [&] { input.FingerDown(0, {100.0f, 100.0f}); input.FingerUp(0, {100.0f, 100.0f}); },
         InputDevice::Keyboard},
        {"a finger on the screen", [&] { input.FingerDown(1, {300.0f, 200.0f}); }, InputDevice::Touch},
        {"that finger lifted", [&] { input.FingerUp(1, {300.0f, 200.0f}); }, InputDevice::Touch},
        {"the stick pushed", [&] { input.SetLeftStick({-0.8f, 0.0f}); }, InputDevice::Gamepad},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        Frame();
        EXPECT_EQ(input.LastDevice(), s.after);
    }
}

// A canvas with one button "Go" of 200×100 centred at (640, 360).
class PointerTest : public InputTest {
protected:
    // Runs after InputTest's constructor, so the engine and the input system exist already. The
    // canvas is anchored from corner to corner with no extra size and so fills the screen; the
    // button then covers x 540 to 740 and y 310 to 410, the range the positions in the tests are
    // chosen around.
    PointerTest() {
        GameObject& canvas = engine.ActiveScene().CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>([](RectTransform& r) {
            r.anchorMin = glm::vec2(0.0f);
            r.anchorMax = glm::vec2(1.0f);
            r.sizeDelta = glm::vec2(0.0f);
        });
        GameObject& go = canvas.CreateChild("Go");
        go.AddComponent<RectTransform>([](RectTransform& r) { r.sizeDelta = {200, 100}; });
        go.AddComponent<Image>();
        button = &go.AddComponent<Button>();
        // The callback captures the fixture itself, so the count carries on across touches until a
        // test resets it.
        button->onClick = [this] { ++clicks; };
    }
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(PointerTest, LiftingOverTheButtonClicksItSlidingOffCancels) {
    // holdsIt is the pressed state expected between touch and lift; clicks is the count after the
    // lift.
    struct Case {
        const char* what;
        glm::vec2 down, up;
        bool holdsIt;
        int clicks;
    };
    const Case cases[] = {
        {"tap on it", {640, 360}, {650, 370}, true, 1},
        {"slide off", {640, 360}, {640, 600}, true, 0},
        {"down beside it", {100, 100}, {640, 360}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        // Touch and lift go into separate frames so that IsPressed can be checked in between. No
        // move is staged: the lift position alone decides, so (650, 370) clicks and (640, 600)
        // does not. A touch that began beside the button never clicks it, even when lifted on it.
        input.FingerDown(0, c.down);
        Frame();
        EXPECT_EQ(button->IsPressed(), c.holdsIt);
        input.FingerUp(0, c.up);
        Frame();
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(button->IsPressed());
    }
}

TEST_F(PointerTest, ThreeClicksBetweenTwoFramesClickThreeTimes) {
    for (int i = 0; i < 3; ++i) {
        input.FingerDown(0, {640, 360});
        input.FingerUp(0, {640, 360});
    }
    Frame();
    // Queued touches play out one per frame, so the first frame delivers a single click and the
    // next two deliver the rest.
    EXPECT_EQ(clicks, 1);
    Frame();
    Frame();
    EXPECT_EQ(clicks, 3);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(PointerTest, ScreenPositionsScaleToTheCanvas) {
    input.SetScreenSize({2560, 1440});  // twice the reference size
    // Halved to canvas units this is (640, 360), the button's centre. Finger 2 is used throughout,
    // so clicking does not depend on finger 0.
    input.FingerDown(2, {1280, 720});
    input.FingerUp(2, {1280, 720});
    Frame();
    EXPECT_EQ(clicks, 1);
    // 150 pixels right of the centre is 75 canvas units: on the 200-unit button, though
    // outside a button 200 pixels wide; 220 pixels (110 units) is off it.
    input.FingerDown(2, {1430, 720});
    input.FingerUp(2, {1430, 720});
    Frame();
    EXPECT_EQ(clicks, 2) << "inside the button once scaled";
    // 1500 pixels become 750 units, past the button's right edge at 740, so the running count
    // stays at 2.
    input.FingerDown(2, {1500, 720});
    input.FingerUp(2, {1500, 720});
    Frame();
    EXPECT_EQ(clicks, 2) << "beside the button once scaled";
}

// The SDL back end, fed synthetic events (no window needed).
using SdlInputTest = test::SceneWithClock;

TEST_F(SdlInputTest, MapsKeysMouseAndTouchToTheGameView) {
    SdlInput& input = engine.AddSystem<SdlInput>();
    // Mouse positions come in pixels and touches as fractions of the window, so the size must be
    // known before events are sent. 800 by 600 gives the two axes different scales, which would
    // reveal a mix-up.
    input.SetWindowSize(800, 600);
    auto send = [&](SDL_Event e) { input.HandleEvent(e); };

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_w;
    send(key);
    key.key.keysym.sym = SDLK_q;  // not a game key: still "any key"
    send(key);

    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.button = SDL_BUTTON_LEFT;
    mouse.button.x = 100;
    mouse.button.y = 50;  // from the top
    send(mouse);
    SDL_Event synthetic = mouse;  // a touch's mouse echo is not a second finger
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    // Moved away from the real click, so that an echo let through could not be mistaken for it.
    synthetic.button.x = 700;
    send(synthetic);

    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    // SDL's finger ids are arbitrary numbers; the back end gives this touch the small index 1,
    // next to the mouse at 0.
    touch.tfinger.fingerId = 987654;
    touch.tfinger.x = 0.5f;
    touch.tfinger.y = 0.25f;
    send(touch);
    StepFrames(1);

    EXPECT_TRUE(input.GetKeyDown(Key::W));
    EXPECT_TRUE(input.GetKeyDown(Key::Other));
    ASSERT_EQ(input.Fingers().size(), 2u);
    // SDL counts y from the top and the game from the bottom: 600 - 50 = 550. The touch below
    // lands at 0.5 × 800 = 400 and (1 - 0.25) × 600 = 450.
    EXPECT_EQ(input.GetFinger(0)->position, glm::vec2(100, 550));
    EXPECT_EQ(input.GetFinger(1)->position, glm::vec2(400, 450));

    key.key.repeat = 1;  // auto-repeat of a held key is not a new press
    // The shared event last carried q, so the key is set back to w, which is still held because no
    // key-up was sent.
    key.key.keysym.sym = SDLK_w;
    send(key);
    touch.type = SDL_FINGERMOTION;
    touch.tfinger.x = 0.75f;
    send(touch);
    StepFrames(1);
    EXPECT_FALSE(input.GetKeyDown(Key::W));
    EXPECT_TRUE(input.GetKey(Key::W));
    // The x fraction goes from 0.5 to 0.75, or 400 to 600 pixels; y keeps its value in the reused
    // event.
    EXPECT_EQ(input.GetFinger(1)->delta, glm::vec2(200, 0));
}

TEST_F(SdlInputTest, KeyTable) {
    // Several codes may share one key, as Escape and the back key do, and a code without a key of
    // its own, here z, falls to Other.
    const std::pair<SDL_Keycode, Key> table[] = {
        {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_UP, Key::Up}, {SDLK_DOWN, Key::Down},
        {SDLK_LEFT, Key::Left}, {SDLK_RIGHT, Key::Right}, {SDLK_a, Key::A}, {SDLK_s, Key::S},
        {SDLK_d, Key::D}, {SDLK_SPACE, Key::Space}, {SDLK_c, Key::C}, {SDLK_m, Key::M}, {SDLK_f, Key::F}, {SDLK_t, Key::T},
        {SDLK_F3, Key::F3}, {SDLK_F12, Key::F12}, {SDLK_z, Key::Other},
    };
    for (auto [code, key] : table) EXPECT_EQ(SdlInput::MapKey(code), key) << SDL_GetKeyName(code);
}

TEST_F(SdlInputTest, TiltFromTheAccelerometerForEachWayTheScreenIsTurned) {
    constexpr float g = 9.81f;
    // Device readings (natural orientation axes) for a phone turned clockwise by
    // `roll` degrees from held level in each display orientation.
    auto reading = [](SDL_DisplayOrientation o, float roll) {
        // Builds the reading backwards from the expected answer: first the up direction as seen on
        // the turned screen, then the same vector in the device's own axes. A roll of 90 gives up
        // = (-g, 0), which in landscape becomes (0, g, 0), the reading used in the quarter-turn
        // check further down.
        const float r = glm::radians(roll);
        const glm::vec2 up(-std::sin(r) * g, std::cos(r) * g);  // world up in screen axes
        switch (o) {
        case SDL_ORIENTATION_LANDSCAPE: return glm::vec3(up.y, -up.x, 0.0f);
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return glm::vec3(-up.y, up.x, 0.0f);
        case SDL_ORIENTATION_PORTRAIT_FLIPPED: return glm::vec3(-up.x, -up.y, 0.0f);
        // Portrait is the natural orientation, where screen and device axes coincide, so no swap
        // is needed.
        default: return glm::vec3(up.x, up.y, 0.0f);
        }
    };
    for (SDL_DisplayOrientation o : {SDL_ORIENTATION_LANDSCAPE, SDL_ORIENTATION_LANDSCAPE_FLIPPED,
                                     SDL_ORIENTATION_PORTRAIT, SDL_ORIENTATION_PORTRAIT_FLIPPED}) {
        // Level, clockwise and anticlockwise, so a flipped sign in any orientation shows up.
        for (float roll : {0.0f, 30.0f, -50.0f}) {
            SCOPED_TRACE(testing::Message() << "orientation " << int(o) << ", roll " << roll);
            // Starts far from any real angle, so a call that returned true without writing its
            // result would fail the comparison.
            float degrees = 1e9f;
            ASSERT_TRUE(SdlInput::TiltFromAccelerometer(reading(o, roll), o, degrees));
            EXPECT_NEAR(degrees, roll, 1e-3f);
        }
    }
    // Held in landscape with the device's right side up, level: gravity along +x.
    float level = 1e9f;
    ASSERT_TRUE(SdlInput::TiltFromAccelerometer({g, 0, 0}, SDL_ORIENTATION_LANDSCAPE, level));
    EXPECT_NEAR(level, 0.0f, 1e-4f);
    // Turned a quarter clockwise from there, the screen's right edge (the device's
    // bottom) points down: gravity along the device's +y, full right.
    float quarter = 0.0f;
    ASSERT_TRUE(SdlInput::TiltFromAccelerometer({0, g, 0}, SDL_ORIENTATION_LANDSCAPE, quarter));
    EXPECT_NEAR(quarter, 90.0f, 1e-4f);
    float flat = 0.0f;
    // Lying flat, nearly all of gravity is on z. The part in the screen plane is about 0.58 out of
    // 9.81, too little to give a direction, so the call must report failure and the angle is not
    // checked.
    EXPECT_FALSE(SdlInput::TiltFromAccelerometer({0.5f, 0.3f, g}, SDL_ORIENTATION_LANDSCAPE, flat));
}

}  // namespace
}  // namespace hh
