#pragma once
// The on-screen driving controls, as a model the renderer draws and fingers, keys and
// a gamepad all feed: accelerator, brake, left and right buttons, a steering wheel to
// drag, tilt steering, the hand brake, camera change and detach.
//
// Every frame (Update) the sources are combined into one DriverInput and handed to the
// registered controller while it accepts player input; its VehicleController reads it
// in the next physics steps. Which on-screen steering counts follows KitSettings: the
// left/right buttons, the wheel, or tilt. Keys and the gamepad always count; of all
// steering sources the one turned furthest wins.
//
//   keys      arrows / WASD drive and steer, Space hand brake, C camera, V look back
//             (the hitch view), T detach; Down brakes and, held on a second after
//             the truck has stopped, reverses
//   gamepad   right trigger accelerator, left trigger brake (then reverse), left
//             stick or d-pad steering, South hand brake, North camera, West detach
//
// With `buildWidgets` the controls make their own interface on a child canvas
// "VehicleControlsCanvas" (1280×720 canvas units): buttons "Accelerator", "Brake",
// "Left", "Right", "HandBrake", "CameraChange", "Detach" and "SteeringWheel", and the
// gauge "TiltIndicator". A finger holds a pedal or steering button while it stays down
// (PointerDispatch); camera change and detach act when tapped. Of the steering widgets
// only the style's own shows: the left/right buttons, the wheel, or the tilt gauge (a
// device drawn leaning as far as the truck steers; on a device without an accelerometer
// it says so with `noTiltSensorText`, and the keys or the gamepad stick steer).
// A widget lights while its control is held by any source. The camera's new view is
// named for a second on "CameraModeName" after a change.

#include <glm/glm.hpp>

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "vehiclekit/driver_input.h"

namespace hh {

class Button;
class Input;
class VehicleController;

enum class VehicleControl { Accelerator, Brake, Left, Right, HandBrake, Count };

class VehicleControls : public Component {
public:
    // Passed on to the controller with KitSettings' trailerBackingAssist: backing a
    // trailer, the wheel steers where the trailer goes.
    bool reversingAssist = true;
    bool buildWidgets = true;         // make the on-screen widgets when woken
    // Keys and buttons ask for full lock within a quarter of a second and let go as
    // quickly; how fast the road wheels follow, and how far they go, is the truck's own
    // speed-dependent steering (SteeringAt), so a key is quick at walking pace and gentle
    // at speed.
    float steerRate = 4.0f;           // 1/s towards full lock
    float steerReturnRate = 6.0f;     // 1/s back to straight once released
    // Keys, buttons and calls press the accelerator (and, from a standstill, reverse)
    // progressively; a pedal let go is off at once, and braking a moving truck is full
    // at once.
    float pedalRate = 1.6f;           // 1/s: full throttle about 0.6 s after pressing
    // A brake held through a stop waits this long at a standstill (a short halt at a
    // light) before it reverses.
    float reverseAfterStop = 1.0f;    // s standing still
    float touchHideAfter = 10.0f;     // s of keyboard or gamepad driving that hide the widgets
    float cameraNameTime = 1.0f;      // s the camera's new view is named after a change
    // The camera views' names, in CameraMode order, shown after a change.
    std::array<std::string, 4> cameraModeNames{"Behind", "Hood", "Wheel", "Fixed"};
    float wheelFullLock = 270.0f;     // degrees the on-screen wheel turns to full lock
    float wheelReturnSpeed = 600.0f;  // degrees per second back to centre once released
    float tiltFullLock = 50.0f;       // degrees of tilt for full lock
    float tiltDeadZone = 3.0f;        // degrees of tilt that steer nothing
    float stickDeadZone = 0.15f;      // of the gamepad stick's travel
    std::string noTiltSensorText;     // the tilt gauge's note when the device cannot tilt-steer

    // ---- the controller driven --------------------------------------------------------
    // The vehicle the on-screen controls drive; one for the process, read as null once
    // it is destroyed.
    static void Register(VehicleController& controller);
    static VehicleController* Registered();

    // ---- the model --------------------------------------------------------------------
    void Press(VehicleControl control);
    void Release(VehicleControl control);
    bool IsHeld(VehicleControl control) const;  // by any source: widget, call, key or pad
    void ChangeCamera();  // cycles the scene's follow camera
    void Detach();        // the kit's detach hook
    // The on-screen wheel turned to `degrees` (+ clockwise) while held; once released it
    // returns to centre.
    void DragSteeringWheel(float degrees);
    void ReleaseSteeringWheel();
    float SteeringWheelAngle() const { return wheelAngle_; }
    // Steering for a tilt of `degrees`: 0 inside the dead zone, full lock at fullLock.
    static float TiltSteer(float degrees, float fullLock, float deadZone);

    // What this frame's sources add up to.
    const DriverInput& Output() const { return output_; }
    // The on-screen widgets are shown: from the start and after any touch, until the
    // player has driven touchHideAfter seconds by keyboard or gamepad.
    bool WidgetsShown() const { return widgetsShown_; }
    // The camera view's name shown now (empty when none).
    std::string CameraNameShown() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Widgets {
        std::array<Handle<Button>, size_t(VehicleControl::Count)> held;
        Handle<Button> wheel, camera, detach;
        Handle<GameObject> left, right, wheelObject, tiltObject, tiltDevice, tiltNote, canvas;
        Handle<GameObject> cameraName;  // its own canvas: named even with the widgets hidden
    };
    void BuildTiltIndicator(GameObject& canvas);
    void ShowWidgets(bool shown);
    void LightHeldWidgets();
    void BuildWidgets();
    void ShowSteeringStyle();
    void ReadWheelFinger(const Input* input);
    float StepToward(float value, float target, float dt) const;

    std::array<bool, size_t(VehicleControl::Count)> pressed_{};  // by Press/Release
    std::array<bool, size_t(VehicleControl::Count)> held_{};     // any source, this frame
    Widgets widgets_;
    bool wheelHeld_ = false;
    float wheelAngle_ = 0.0f;      // degrees, + clockwise
    int wheelFinger_ = -1;
    glm::vec2 wheelGrip_{0.0f};    // canvas units: last finger point, from the wheel centre
    float buttonSteer_ = 0.0f;     // ramped steering of keys and buttons
    bool holdingAtStop_ = false;  // the brake went on while rolling forwards and is still held
    float stoodFor_ = 0.0f;       // s standing still with the brake held through the stop
    float acceleratorPedal_ = 0.0f;  // ramped accelerator of keys and buttons
    float brakePedal_ = 0.0f;        // ramped reverse of keys and buttons
    bool widgetsShown_ = true;
    float keyDriving_ = 0.0f;      // s of keyboard / gamepad driving since the last touch
    float cameraNameLeft_ = 0.0f;  // s the camera's name stays
    DriverInput output_;
};

}  // namespace hh
