#pragma once
// Input without devices: tests and the autopilot press keys, move fingers, drive a
// virtual gamepad and tilt a virtual phone. Everything takes effect at the next frame's
// BeginFrame, exactly like real device events.

#include "engine/input/input.h"

namespace hh {

class HeadlessInput : public Input {
public:
    void PressKey(Key key) { QueueKey(key, true); }
    void ReleaseKey(Key key) { QueueKey(key, false); }
    // Down and up before the next frame: reads as pressed for one frame.
    void TapKey(Key key);

    void FingerDown(int index, glm::vec2 position) { QueueFingerDown(index, position); }
    void MoveFinger(int index, glm::vec2 position) { QueueFingerMove(index, position); }
    void FingerUp(int index, glm::vec2 position) { QueueFingerUp(index, position); }
    void SetScreenSize(glm::vec2 pixels) { screenSize_ = pixels; }

    void ConnectGamepad(bool connected = true) { stagedPad_.connected = connected; }
    void SetLeftStick(glm::vec2 stick) { stagedPad_.leftStick = glm::clamp(stick, -1.0f, 1.0f); }
    void SetTriggers(float left, float right);
    void PressButton(GamepadButton b) { QueueButton(b, true); }
    void ReleaseButton(GamepadButton b) { QueueButton(b, false); }

    // Gives the device an accelerometer held at `degrees` (see Input::TiltAngle).
    void SetTilt(float degrees) { stagedTilt_ = {true, degrees}; }
    void RemoveAccelerometer() { stagedTilt_ = {}; }
};

}  // namespace hh
