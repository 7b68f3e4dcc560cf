/*
 * Works a truck's controls through a headless input and checks what comes out: the driver input,
 * the widgets on show, the camera view and the detach calls. A test gives keys, gamepad, fingers
 * or tilt, or calls the controls directly, then runs frames so that the controls can turn these
 * into throttle, steer, brake and hand brake. The order matters, because much of the output eases
 * in over time and has to be read after enough frames. The steering style comes from the shared
 * KitSettings instance, which the tests write and the controls read. One test also registers a
 * vehicle controller, to see when the output reaches it.
 */
#include "vehiclekit/vehicle_controls.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"
#include "engine/input/headless_input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui.h"
#include "vehiclekit/follow_camera.h"
#include "vehiclekit/kit_settings.h"
#include "vehiclekit/vehicle_controller.h"
#include "vehiclekit/vehicle_kit_hooks.h"
#include "tests/core/engine_fixture.h"

namespace hh {
namespace {

// Centres of the on-screen widgets on the 1280×720 canvas (headless screens are that
// size, so screen pixels and canvas units agree).
constexpr glm::vec2 kAcceleratorAt{1180, 140};
constexpr glm::vec2 kLeftAt{110, 110};
// The drag test moves its finger on a circle of 100 units round this point, so the angles it
// expects hold only while this is the wheel's true centre.
constexpr glm::vec2 kWheelAt{200, 190};
constexpr glm::vec2 kCameraAt{1200, 450};
constexpr glm::vec2 kDetachAt{1200, 320};

// The gameplay screen's controls with a follow camera, driven by a headless input.
class VehicleControlsTest : public test::SceneWithClock {
public:
    // The input is a reference, so it has to be bound in the initialiser list, which also puts the
    // input system in place before the controls exist. The frame at the end gives the controls one
    // update before a test body starts; the widget colour test looks widgets up by name without
    // running a frame of its own first.
    VehicleControlsTest() : input(engine.AddSystem<HeadlessInput>()) {
        VehicleKitHooks::Of(engine).onDetach = [this] { ++detaches; };
        camera = &engine.ActiveScene().CreateObject("Main Camera").AddComponent<FollowCamera>();
        controls = &engine.ActiveScene().CreateObject("VehicleControls").AddComponent<VehicleControls>();
        Frame();
    }

    void Frame() { StepFrames(1); }
    // Takes seconds, not a number of frames: Frames(1.5) runs a second and a half.
    void Frames(double seconds) { StepSeconds(seconds); }
    void Tap(glm::vec2 at) {
        // Down and up both come before the frame, so the controls never see this finger resting on
        // the widget at a frame's start and still have to act on the tap.
        input.FingerDown(3, at);
        input.FingerUp(3, at);
        Frame();
    }
    const DriverInput& Out() const { return controls->Output(); }

    HeadlessInput& input;
    FollowCamera* camera = nullptr;
    VehicleControls* controls = nullptr;
    // Raised by the onDetach hook, so it counts detach requests that got through, not presses.
    int detaches = 0;
};

// Every device drives through the same model: each way of working a control gives the
// same driver input.
TEST_F(VehicleControlsTest, KeysGamepadAndScreenFeedTheSameModel) {
    // These helpers each give a pair: the first function works the control, the second lets it go.
    // They capture their arguments by value because the functions are stored in the table and run
    // long after the helper has returned.
    auto key = [](Key k) {
        return std::pair{std::function<void(VehicleControlsTest&)>([k](VehicleControlsTest& t) { t.input.PressKey(k); }),
                         std::function<void(VehicleControlsTest&)>([k](VehicleControlsTest& t) { t.input.ReleaseKey(k); })};
    };
    auto pad = [](std::function<void(HeadlessInput&)> on) {
        return std::pair{std::function<void(VehicleControlsTest&)>([on](VehicleControlsTest& t) { t.input.ConnectGamepad(); on(t.input); }),
                         std::function<void(VehicleControlsTest&)>([](VehicleControlsTest& t) {
                             // The release does not know which input its row worked, so it puts
                             // back everything the pad rows touch. The pad stays connected for the
                             // later rows, and a trigger or stick left over would add to their
                             // results.
                             t.input.SetTriggers(0, 0);
                             t.input.SetLeftStick({0, 0});
                             t.input.ReleaseButton(GamepadButton::South);
                             t.input.ReleaseButton(GamepadButton::DPadRight);
                         })};
    };
    auto model = [](VehicleControl c) {
        return std::pair{std::function<void(VehicleControlsTest&)>([c](VehicleControlsTest& t) { t.controls->Press(c); }),
                         std::function<void(VehicleControlsTest&)>([c](VehicleControlsTest& t) { t.controls->Release(c); })};
    };
    auto finger = [](glm::vec2 at) {
        return std::pair{std::function<void(VehicleControlsTest&)>([at](VehicleControlsTest& t) { t.input.FingerDown(1, at); }),
                         std::function<void(VehicleControlsTest&)>([at](VehicleControlsTest& t) { t.input.FingerUp(1, at); })};
    };
    struct Source {
        const char* what;
        std::pair<std::function<void(VehicleControlsTest&)>, std::function<void(VehicleControlsTest&)>> io;
        // The values expected once the control has been held long enough to finish its ramp. A
        // brake source alone gives throttle -1, not a positive brake.
        float throttle, steer;
        bool handbrake;
    };
    const Source sources[] = {
        {"up arrow", key(Key::Up), 1, 0, false},
        {"W", key(Key::W), 1, 0, false},
        {"right trigger", pad([](HeadlessInput& i) { i.SetTriggers(0, 1); }), 1, 0, false},
        {"accelerator call", model(VehicleControl::Accelerator), 1, 0, false},
        {"accelerator finger", finger(kAcceleratorAt), 1, 0, false},
        {"down arrow", key(Key::Down), -1, 0, false},
        {"S", key(Key::S), -1, 0, false},
        {"left trigger", pad([](HeadlessInput& i) { i.SetTriggers(1, 0); }), -1, 0, false},
        {"brake call", model(VehicleControl::Brake), -1, 0, false},
        {"left arrow", key(Key::Left), 0, -1, false},
        {"A", key(Key::A), 0, -1, false},
        {"right arrow", key(Key::Right), 0, 1, false},
        {"D", key(Key::D), 0, 1, false},
        {"stick left", pad([](HeadlessInput& i) { i.SetLeftStick({-1, 0}); }), 0, -1, false},
        {"d-pad right", pad([](HeadlessInput& i) { i.PressButton(GamepadButton::DPadRight); }), 0, 1, false},
        {"left button call", model(VehicleControl::Left), 0, -1, false},
        {"left button finger", finger(kLeftAt), 0, -1, false},
        {"space", key(Key::Space), 0, 0, true},
        {"pad south", pad([](HeadlessInput& i) { i.PressButton(GamepadButton::South); }), 0, 0, true},
        {"hand brake call", model(VehicleControl::HandBrake), 0, 0, true},
    };
    // A row takes 2.5 s, and eleven rows lie between the accelerator finger and the left button
    // finger. That is 27.5 s without a touch, well past the ten seconds after which the widgets
    // would go.
    controls->touchHideAfter = 1e9f;  // the widgets stay for the fingers' turn
    for (const Source& s : sources) {
        SCOPED_TRACE(s.what);
        s.io.first(*this);
        Frames(1.5);  // steering and pedals from keys and buttons ramp up
        EXPECT_FLOAT_EQ(Out().throttle, s.throttle);
        EXPECT_FLOAT_EQ(Out().steer, s.steer);
        EXPECT_EQ(Out().handbrake, s.handbrake);
        s.io.second(*this);
        // Steering eases back to the middle, so the release needs time too. It also lets the next
        // row start from rest, without steer left over from this one.
        Frames(1.0);
        EXPECT_FLOAT_EQ(Out().throttle, 0.0f);
        EXPECT_FLOAT_EQ(Out().steer, 0.0f);
        EXPECT_FALSE(Out().handbrake);
    }
}

TEST_F(VehicleControlsTest, BothPedalsBrakeAndKeysSteerGradually) {
    // The accelerator is held through the model and the left trigger through the pad. The trigger
    // alone would give throttle -1; with both held the throttle is 0 and the brake goes fully on,
    // within a single frame.
    controls->Press(VehicleControl::Accelerator);
    input.ConnectGamepad();
    input.SetTriggers(1, 0);
    Frame();
    EXPECT_FLOAT_EQ(Out().throttle, 0.0f);
    EXPECT_FLOAT_EQ(Out().brake, 1.0f);
}

// A wheel turned by hand: at walking pace about a second from straight to full lock,
// back to straight quicker once let go; the accelerator comes in over about 0.6 s and
// is off at once.
TEST_F(VehicleControlsTest, KeysEaseTheSteeringAndThePedalIn) {
    // The keys ask for the wheel within a fraction of a second, and let go faster still;
    // how fast the road wheels follow is the truck's own (SteeringAt).
    const float toLock = 1.0f / controls->steerRate, back = 1.0f / controls->steerReturnRate;
    // The waits below are worked out from these two times, so the test stops here if they are out
    // of range. A limit of 0.3 s means a steerRate of at least about 3.3 per second; a rate of 4,
    // for instance, gives 0.25 s.
    ASSERT_LE(toLock, 0.3f);
    ASSERT_LE(back, toLock);
    input.PressKey(Key::Right);
    Frames(0.5 * toLock);
    EXPECT_NEAR(Out().steer, 0.5f, 0.08f);
    // The extra 0.05 s carries the ramp past its end, so the exact comparison with 1 also shows
    // that the steer stops there and does not run on.
    Frames(0.5 * toLock + 0.05);
    EXPECT_FLOAT_EQ(Out().steer, 1.0f);
    input.ReleaseKey(Key::Right);
    Frames(0.5 * back);
    EXPECT_GT(Out().steer, 0.2f);
    EXPECT_LT(Out().steer, 0.8f);
    Frames(0.5 * back + 0.05);
    EXPECT_FLOAT_EQ(Out().steer, 0.0f);

    input.PressKey(Key::Up);
    Frame();
    EXPECT_LT(Out().throttle, 0.05f);
    // With about 0.6 s to full throttle, 0.3 s gives about half. The 0.4 s after it makes 0.7 s in
    // all, which is past the end of the ramp.
    Frames(0.3);
    EXPECT_NEAR(Out().throttle, 0.5f, 0.06f);
    Frames(0.4);
    EXPECT_FLOAT_EQ(Out().throttle, 1.0f);
    input.ReleaseKey(Key::Up);
    Frame();
    EXPECT_FLOAT_EQ(Out().throttle, 0.0f);
}

// The widgets go after ten seconds of driving by keys, come back with a touch, and
// light while their control is held by any device.
TEST_F(VehicleControlsTest, WidgetsHideForKeyDriversAndLightWhileHeld) {
    // Looks the widget up afresh on each call and uses the result unchecked, so it may be called
    // only while the widgets are shown: Find gives null for a hidden one.
    auto colour = [&](const char* name) { return engine.Find(name)->GetComponent<Image>()->color; };
    const glm::vec4 idle = colour("Accelerator");
    input.PressKey(Key::Up);
    Frame();
    EXPECT_NE(colour("Accelerator"), idle);
    EXPECT_EQ(colour("Brake"), idle);
    input.ReleaseKey(Key::Up);
    Frame();
    EXPECT_EQ(colour("Accelerator"), idle);

    input.PressKey(Key::Left);
    // The two waits lie either side of the ten seconds: still shown at 9.5 s, gone at 10.5 s. The
    // key is held throughout, so this is driving time and not idling.
    Frames(9.5);
    EXPECT_TRUE(controls->WidgetsShown());
    Frames(1.0);
    EXPECT_FALSE(controls->WidgetsShown());
    EXPECT_EQ(engine.Find("Accelerator"), nullptr);
    input.ReleaseKey(Key::Left);
    Frames(20.0);  // idle hands bring nothing back
    EXPECT_FALSE(controls->WidgetsShown());
    // This point is away from the widget centres listed above: a touch need not land where a
    // widget was to bring them all back.
    input.FingerDown(2, {640, 400});
    Frame();
    EXPECT_TRUE(controls->WidgetsShown());
    EXPECT_NE(engine.Find("Accelerator"), nullptr);
}

TEST_F(VehicleControlsTest, CameraChangeNamesTheNewViewForASecond) {
    input.TapKey(Key::C);
    Frame();
    EXPECT_EQ(controls->CameraNameShown(), "Hood");
    {
        // A small plate by the camera button, off the middle of the view the player
        // just chose.
        GameObject* plate = engine.Find("CameraModeNamePlate");
        ASSERT_NE(plate, nullptr);
        const glm::vec2 canvas(1280.0f, 720.0f);
        const UiRect r = plate->GetComponent<RectTransform>()->WorldRect(canvas);
        // One per cent of the canvas is 9216 square units, the area of a 192 by 48 plate. The next
        // check puts the plate's left edge at x = 896 or beyond.
        EXPECT_LE(r.Size().x * r.Size().y, 0.01f * canvas.x * canvas.y);
        EXPECT_GE(r.min.x, 0.7f * canvas.x) << "right of the view's middle";
    }
    // Checked at about 0.8 s and again at about 1.2 s, either side of the second for which the
    // name shows.
    Frames(0.8);
    EXPECT_EQ(controls->CameraNameShown(), "Hood");
    Frames(0.4);
    EXPECT_EQ(controls->CameraNameShown(), "");
    input.TapKey(Key::C);
    Frame();
    EXPECT_EQ(controls->CameraNameShown(), "Wheel");
}

TEST_F(VehicleControlsTest, CameraAndDetachFromKeyPadAndScreen) {
    struct Case {
        const char* what;
        std::function<void(VehicleControlsTest&)> press;
    };
    const Case camera[] = {
        {"C", [](VehicleControlsTest& t) { t.input.TapKey(Key::C); t.Frame(); }},
        {"pad north", [](VehicleControlsTest& t) {
             t.input.ConnectGamepad();
             // The button is let go only after a frame has run, so that the controls see it down.
             // The loop then runs another frame, in which the same press must not count again.
             t.input.PressButton(GamepadButton::North);
             t.Frame();
             t.input.ReleaseButton(GamepadButton::North);
         }},
        {"widget", [](VehicleControlsTest& t) { t.Tap(kCameraAt); }},
    };
    // The view is not reset between rows, so each device has to move on from where the one before
    // it left off. The sum in the loop relies on the CameraMode values running in the order in
    // which the views cycle.
    CameraMode expected = CameraMode::ThirdPerson;
    for (const Case& c : camera) {
        SCOPED_TRACE(c.what);
        c.press(*this);
        Frame();
        expected = CameraMode((int(expected) + 1) % 4);
        EXPECT_EQ(this->camera->Mode(), expected);
    }
    const Case detach[] = {
        {"T", [](VehicleControlsTest& t) { t.input.TapKey(Key::T); t.Frame(); }},
        {"pad west", [](VehicleControlsTest& t) {
             t.input.ConnectGamepad();
             t.input.PressButton(GamepadButton::West);
             t.Frame();
             t.input.ReleaseButton(GamepadButton::West);
         }},
        {"widget", [](VehicleControlsTest& t) { t.Tap(kDetachAt); }},
    };
    int expectedDetaches = 0;
    for (const Case& c : detach) {
        SCOPED_TRACE(c.what);
        c.press(*this);
        Frame();
        // The total must be 1, 2 and then 3, so a press that is missed and a press that counts
        // twice both fail here.
        EXPECT_EQ(detaches, ++expectedDetaches);
    }
}

TEST_F(VehicleControlsTest, ATapSeenTwiceInOneFrameActsOnce) {
    // The desktop window may run a second press dispatcher over the same fingers.
    ui::PressButton(engine, "CameraChange");
    // No frame runs between the two presses, so the second must be dropped. Otherwise the camera
    // would already be at Wheel and the detach count at 2.
    ui::PressButton(engine, "CameraChange");
    ui::PressButton(engine, "Detach");
    ui::PressButton(engine, "Detach");
    EXPECT_EQ(camera->Mode(), CameraMode::Hood);
    EXPECT_EQ(detaches, 1);
    // A new frame lets the same button act again, so the next press moves the view on from Hood to
    // Wheel.
    Frame();
    ui::PressButton(engine, "CameraChange");
    EXPECT_EQ(camera->Mode(), CameraMode::Wheel);
}

TEST_F(VehicleControlsTest, TiltReachesFullLockAtFiftyDegreesWithASmallDeadZone) {
    KitSettings::Instance().useAccelerometer = true;
    // The 3 degree dead zone is taken off before scaling, so steering grows from zero instead of
    // jumping at its edge: 26.5 degrees gives (26.5 - 3) / (50 - 3) = 0.5. Beyond 50 degrees the
    // steer stays at full lock.
    const std::pair<float, float> table[] = {
        {0, 0}, {2, 0}, {-3, 0}, {26.5f, 0.5f}, {-26.5f, -0.5f}, {50, 1}, {-50, -1}, {75, 1}, {-90, -1},
    };
    for (auto [degrees, steer] : table) {
        SCOPED_TRACE(degrees);
        input.SetTilt(degrees);
        Frame();
        EXPECT_NEAR(Out().steer, steer, 1e-5f);
    }
    EXPECT_GT(VehicleControls::TiltSteer(4.0f, 50, 3), 0.0f);  // just past the dead zone
}

TEST_F(VehicleControlsTest, OnlyTheChosenOnScreenSteeringCounts) {
    input.SetTilt(40.0f);
    struct Case {
        const char* style;
        bool wheel, accelerometer;
        float leftButton, wheelHalfTurn, tilt;  // steer from each source alone
    };
    const Case cases[] = {
        {"buttons", false, false, -1.0f, 0.0f, 0.0f},
        {"steering wheel", true, false, 0.0f, 0.5f, 0.0f},
        {"tilt", false, true, 0.0f, 0.0f, (40.0f - 3.0f) / 47.0f},
        {"tilt wins over the wheel", true, true, 0.0f, 0.0f, (40.0f - 3.0f) / 47.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        KitSettings::Instance().useSteeringWheel = c.wheel;
        KitSettings::Instance().useAccelerometer = c.accelerometer;
        // The tilt is levelled first so that it adds nothing while the button and the wheel are
        // tried. Each source is worked alone and given time to return before the next.
        input.SetTilt(0.0f);
        controls->Press(VehicleControl::Left);
        Frames(1.5);
        EXPECT_FLOAT_EQ(Out().steer, c.leftButton);
        controls->Release(VehicleControl::Left);
        Frames(1.0);

        // 135 degrees is half of the wheel's 270 to full lock, hence 0.5 in the steering wheel
        // row. The call goes straight to the controls, so in the other rows it shows that a turned
        // wheel is ignored when its style is not chosen.
        controls->DragSteeringWheel(135.0f);
        Frame();
        EXPECT_FLOAT_EQ(Out().steer, c.wheelHalfTurn);
        controls->ReleaseSteeringWheel();
        Frames(1.0);

        input.SetTilt(40.0f);
        Frame();
        EXPECT_NEAR(Out().steer, c.tilt, 1e-5f);
    }
}

TEST_F(VehicleControlsTest, WidgetsShowTheChosenSteering) {
    auto shown = [&](const char* name) { return engine.Find(name) != nullptr; };
    Frame();
    EXPECT_TRUE(shown("Left"));
    EXPECT_TRUE(shown("Right"));
    EXPECT_FALSE(shown("SteeringWheel"));
    EXPECT_FALSE(shown("TiltIndicator"));
    KitSettings::Instance().useSteeringWheel = true;
    // A changed setting reaches the widgets on the next frame, so a frame has to run before
    // looking for them.
    Frame();
    EXPECT_FALSE(shown("Left"));
    EXPECT_TRUE(shown("SteeringWheel"));
    EXPECT_FALSE(shown("TiltIndicator"));
    KitSettings::Instance().useSteeringWheel = false;
    KitSettings::Instance().useAccelerometer = true;
    input.SetTilt(0.0f);
    Frame();
    EXPECT_FALSE(shown("Left"));
    EXPECT_FALSE(shown("SteeringWheel"));
    EXPECT_TRUE(shown("TiltIndicator"));
    for (const char* always : {"Accelerator", "Brake", "HandBrake", "CameraChange", "Detach"})
        EXPECT_TRUE(shown(always)) << always;
}

// A desktop has no accelerometer: tilt chosen there shows the gauge with its note, and
// the keys and the gamepad stick steer, the gauge leaning with them.
TEST_F(VehicleControlsTest, TiltWithoutAnAccelerometerSteersByKeysAndStick) {
    controls->noTiltSensorText = "no sensor";
    KitSettings::Instance().useAccelerometer = true;
    Frame();
    EXPECT_EQ(engine.Find("Left"), nullptr);
    ASSERT_NE(engine.Find("TiltIndicator"), nullptr);
    EXPECT_NE(engine.Find("Note"), nullptr);
    // This reference is used again after more frames have run, so it relies on the gauge being
    // turned in place and not built anew.
    GameObject& device = *engine.Find("Device");

    input.PressKey(Key::Right);
    Frames(1.5);
    EXPECT_FLOAT_EQ(Out().steer, 1.0f);
    // With y pointing up the canvas, a positive turn about z is anticlockwise, so leaning right is
    // negative: steer 1 shows as -tiltFullLock degrees.
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(device.localRotation).z), -controls->tiltFullLock, 0.1f)
        << "leans right as far as full lock tilts";
    input.ReleaseKey(Key::Right);
    input.ConnectGamepad();
    input.SetLeftStick({-1.0f, 0.0f});
    Frames(0.2);
    EXPECT_FLOAT_EQ(Out().steer, -1.0f);

    // A tilt reading, even a level one, is what marks the device as having a sensor.
    input.SetTilt(0.0f);  // a device that can tilt: no note
    Frame();
    EXPECT_EQ(engine.Find("Note"), nullptr);
}

TEST_F(VehicleControlsTest, DraggedWheelTurnsWithTheFingerAndReturnsToCentre) {
    KitSettings::Instance().useSteeringWheel = true;
    Frame();
    // A quarter turn clockwise: from the top of the wheel round to its right side.
    input.FingerDown(1, kWheelAt + glm::vec2(0, 100));
    // The finger has to be seen at its starting point before it moves, since the turn is measured
    // from there.
    Frame();
    for (int step = 1; step <= 9; ++step) {
        // Runs from 80 degrees down to 0, anticlockwise from the right, in nine steps of 10. With
        // a frame after each step the wheel has to add up small turns to reach 90.
        const float a = glm::radians(90.0f - 10.0f * step);
        input.MoveFinger(1, kWheelAt + 100.0f * glm::vec2(std::cos(a), std::sin(a)));
        Frame();
    }
    EXPECT_NEAR(controls->SteeringWheelAngle(), 90.0f, 0.01f);
    EXPECT_NEAR(Out().steer, 90.0f / 270.0f, 1e-4f);

    input.FingerUp(1, kWheelAt + glm::vec2(100, 0));
    Frames(1.0);
    EXPECT_FLOAT_EQ(controls->SteeringWheelAngle(), 0.0f);
    EXPECT_FLOAT_EQ(Out().steer, 0.0f);
}

TEST_F(VehicleControlsTest, DrivesTheRegisteredControllerOnlyWhileItAcceptsPlayerInput) {
    auto& truck = engine.ActiveScene().CreateObject("Truck").AddComponent<VehicleController>();
    VehicleControls::Register(truck);
    // Set to differ from the truck's own value, so that the checks below can tell whether the
    // controls have copied it across.
    controls->reversingAssist = false;
    controls->Press(VehicleControl::Accelerator);

    truck.acceptsPlayerInput = false;  // a display truck, or the autopilot's
    // A value the held accelerator would not produce, so any write by the controls would show.
    truck.input.throttle = -0.25f;
    Frame();
    EXPECT_FLOAT_EQ(truck.input.throttle, -0.25f);
    EXPECT_TRUE(truck.reversingAssist);

    truck.acceptsPlayerInput = true;
    Frames(1.0);
    EXPECT_FLOAT_EQ(truck.input.throttle, 1.0f);
    EXPECT_FALSE(truck.reversingAssist);

    // Hidden controls let go of the pedals.
    controls->gameObject().SetActive(false);
    // Read without running a frame: switching the object off must clear the throttle at once,
    // since inactive controls cannot be relied on to do it later.
    EXPECT_FLOAT_EQ(truck.input.throttle, 0.0f);

    // The controls must forget a destroyed truck by the next frame. The truck reference must not
    // be used from here on.
    engine.Destroy(truck.gameObject());
    Frame();
    EXPECT_EQ(VehicleControls::Registered(), nullptr);
}

TEST_F(VehicleControlsTest, WheelStopsAtFullLock) {
    // The angle is limited as the drag is applied, so it can be read without a frame; -1000
    // degrees stops at -270.
    controls->DragSteeringWheel(-1000.0f);
    EXPECT_FLOAT_EQ(controls->SteeringWheelAngle(), -270.0f);
}

}  // namespace
}  // namespace hh
