#include "engine/input/sdl_input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/input/page_motion.h"

namespace hh {

namespace {

float Axis(SDL_GameController* c, SDL_GameControllerAxis a) {
    // SDL reports -32768..32767; sticks read y downward.
    return std::max(-1.0f, SDL_GameControllerGetAxis(c, a) / 32767.0f);
}

bool MapButton(Uint8 sdl, GamepadButton& out) {
    switch (sdl) {
    case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::South; return true;
    case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::East; return true;
    case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::West; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::North; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DPadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DPadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DPadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DPadRight; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = GamepadButton::LeftStick; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = GamepadButton::RightStick; return true;
    default: return false;
    }
}

// Gravity's reaction in device axes (x right, y up in the device's natural
// orientation) turned into screen axes for the way the display is rotated.
glm::vec2 ToScreenAxes(float ax, float ay, SDL_DisplayOrientation o) {
    switch (o) {
    case SDL_ORIENTATION_LANDSCAPE: return {-ay, ax};          // device right side up
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return {ay, -ax};  // device left side up
    case SDL_ORIENTATION_PORTRAIT_FLIPPED: return {-ax, -ay};
    default: return {ax, ay};
    }
}

}  // namespace

SdlInput::SdlInput() {
    for (Uint32 flag : {Uint32(SDL_INIT_GAMECONTROLLER), Uint32(SDL_INIT_SENSOR)}) {
        if (SDL_InitSubSystem(flag) == 0)
            subsystems_ |= flag;
        else
            DebugLog::Write(std::string("input: SDL subsystem unavailable: ") + SDL_GetError());
    }
    if (subsystems_ & SDL_INIT_SENSOR) {
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
            accelerometer_ = SDL_SensorOpen(i);
            if (accelerometer_) break;
        }
    }
    // Controllers already plugged in arrive as SDL_CONTROLLERDEVICEADDED events too,
    // but only once the window owner polls; open the first one now so the first frame
    // already has it.
    if (subsystems_ & SDL_INIT_GAMECONTROLLER) {
        for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
            if (SDL_IsGameController(i)) OpenController(i);
    }
}

SdlInput::~SdlInput() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

Key SdlInput::MapKey(SDL_Keycode code) {
    switch (code) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Escape;  // Android's back button
    case SDLK_RETURN: return Key::Return;
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_w: return Key::W;
    case SDLK_a: return Key::A;
    case SDLK_s: return Key::S;
    case SDLK_d: return Key::D;
    case SDLK_c: return Key::C;
    case SDLK_m: return Key::M;
    case SDLK_f: return Key::F;
    case SDLK_t: return Key::T;
    case SDLK_F3: return Key::F3;
    case SDLK_F12: return Key::F12;
    case SDLK_r: return Key::R;
    case SDLK_v: return Key::V;
    case SDLK_h: return Key::H;
    case SDLK_F1: return Key::F1;
    default: return Key::Other;
    }
}

void SdlInput::SetWindowSize(int width, int height) {
    if (width > 0 && height > 0) screenSize_ = glm::vec2(float(width), float(height));
}

glm::vec2 SdlInput::FromWindow(float x, float y) const { return {x, screenSize_.y - y}; }

int SdlInput::FingerIndex(SDL_FingerID id, bool create) {
    auto it = touchFingers_.find(id);
    if (it != touchFingers_.end()) return it->second;
    if (!create) return -1;
    // Smallest free index from 1: fingers keep small, stable numbers.
    int index = 1;
    for (bool taken = true; taken; ) {
        taken = false;
        for (auto& [sdlId, used] : touchFingers_)
            if (used == index) { taken = true; ++index; break; }
    }
    touchFingers_[id] = index;
    return index;
}

void SdlInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (e.key.repeat) break;  // held keys repeat; "pressed" means the first press
        QueueKey(MapKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches also arrive as synthetic mouse events; they are handled as touches.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
        if (mouseDown_)
            QueueFingerDown(0, FromWindow(float(e.button.x), float(e.button.y)));
        else
            QueueFingerUp(0, FromWindow(float(e.button.x), float(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        QueueFingerMove(0, FromWindow(float(e.motion.x), float(e.motion.y)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Touch positions are 0..1 of the window.
        const glm::vec2 p = FromWindow(e.tfinger.x * screenSize_.x, e.tfinger.y * screenSize_.y);
        const int index = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (index < 0) break;
        if (e.type == SDL_FINGERDOWN) QueueFingerDown(index, p);
        if (e.type == SDL_FINGERMOTION) QueueFingerMove(index, p);
        if (e.type == SDL_FINGERUP) {
            QueueFingerUp(index, p);
            touchFingers_.erase(e.tfinger.fingerId);
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (!controller_) OpenController(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        CloseController(e.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        GamepadButton b;
        if (e.cbutton.which == controllerId_ && MapButton(e.cbutton.button, b))
            QueueButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SetWindowSize(e.window.data1, e.window.data2);
        break;
    default:
        break;
    }
}

void SdlInput::OpenController(int deviceIndex) {
    if (!(subsystems_ & SDL_INIT_GAMECONTROLLER) || !SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    controller_ = c;
    controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    const char* name = SDL_GameControllerName(c);
    DebugLog::Write(std::string("input: gamepad ") + (name ? name : "(unnamed)"));
}

void SdlInput::CloseController(SDL_JoystickID id) {
    if (!controller_ || id != controllerId_) return;
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    controllerId_ = -1;
    // Take over another pad that is still plugged in.
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
        if (SDL_IsGameController(i)) OpenController(i);
}

bool SdlInput::TiltFromAccelerometer(glm::vec3 reading, SDL_DisplayOrientation orientation, float& degrees) {
    // The reading is gravity's reaction: it points up. Its direction within the screen
    // plane is the roll; below about 2 m/s² in that plane the device lies nearly flat.
    const glm::vec2 s = ToScreenAxes(reading.x, reading.y, orientation);
    if (glm::length(s) < 2.0f) return false;
    degrees = glm::degrees(std::atan2(-s.x, s.y));
    return true;
}

void SdlInput::Poll(Engine&) {
    if (controller_) {
        stagedPad_.connected = true;
        stagedPad_.leftStick = {Axis(controller_, SDL_CONTROLLER_AXIS_LEFTX),
                                -Axis(controller_, SDL_CONTROLLER_AXIS_LEFTY)};
        stagedPad_.leftTrigger = std::max(0.0f, Axis(controller_, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        stagedPad_.rightTrigger = std::max(0.0f, Axis(controller_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    } else {
        stagedPad_ = PadAxes{};
    }

    float a[3] = {0.0f, 0.0f, 0.0f};
    SDL_DisplayOrientation orientation = SDL_ORIENTATION_UNKNOWN;
    bool reading = false;
    if (accelerometer_) {
        if (subsystems_ & SDL_INIT_SENSOR) SDL_SensorUpdate();
        reading = SDL_SensorGetData(accelerometer_, a, 3) == 0;
        orientation = SDL_GetDisplayOrientation(0);
    } else {
        reading = PageAccelerometer(a, orientation);  // a browser page's, if any
    }
    if (reading) {
        // Lying flat there is no roll to read; keep the last angle rather than
        // steering on noise.
        float degrees = 0.0f;
        if (TiltFromAccelerometer({a[0], a[1], a[2]}, orientation, degrees)) {
            // A light low-pass: raw readings shake with the player's hands.
            smoothedTilt_ += 0.3f * (degrees - smoothedTilt_);
        }
        stagedTilt_ = {true, smoothedTilt_};
    }
}

}  // namespace hh
