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
//   keys      arrows / WASD drive and steer, Space hand brake, C camera, T detach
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
    bool reversingAssist = true;      // passed on to the controller: hold a trailer straight when reversing
    bool buildWidgets = true;         // make the on-screen widgets when woken
    float steerRate = 2.5f;           // 1/s: buttons and keys turn the wheel to full lock in 0.4 s
    float steerReturnRate = 4.0f;     // 1/s back to straight once released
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

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Widgets {
        std::array<Handle<Button>, size_t(VehicleControl::Count)> held;
        Handle<Button> wheel, camera, detach;
        Handle<GameObject> left, right, wheelObject, tiltObject, tiltDevice, tiltNote;
    };
    void BuildTiltIndicator(GameObject& canvas);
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
    DriverInput output_;
};

}  // namespace hh
