#pragma once
// The game's view of the player's devices for one frame: keys, fingers (the mouse is
// finger 0), one gamepad and the tilt of the device.
//
// Back ends (HeadlessInput for tests, SdlInput for the game) queue device events as
// they come; the queue is applied in BeginFrame, frame step 1, so every component sees
// the same state for the whole frame. "Pressed this frame" and "released this frame"
// hold from that BeginFrame until the next one; a key pressed and released between two
// frames still reads as pressed (and released) for one frame. No press is lost: a key,
// pad button or finger that goes down again before the frame has shown its first press
// waits, with every event after it, for the next frame (three taps between two frames
// read as three presses on three frames).
//
// Screen coordinates are pixels with the origin at the bottom-left corner, y upward.
//
// Sections: types · keys · touch · gamepad · tilt · back-end feed

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/pointer_dispatch.h"
#include "engine/ui/focus_navigator.h"

namespace hh {

// The keys the game reads. Every other key is `Other`: it counts for "any key".
enum class Key : uint8_t {
    Escape, Return, Space, Up, Down, Left, Right, W, A, S, D, C, T, F3, F12, R, V, H, F1, M, F, Other,
    Count
};

// Gamepad buttons by position (SDL's game controller layout: South is A on an Xbox pad).
enum class GamepadButton : uint8_t {
    South, East, West, North, Back, Start, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight, LeftStick, RightStick,
    Count
};

// The kind of device the player used last (see Input::LastDevice).
enum class InputDevice : uint8_t { Keyboard, Gamepad, Touch };

// One finger on the screen during this frame.
struct Finger {
    int index = 0;                 // 0 is the mouse; touches count from 1
    glm::vec2 position{0.0f};      // pixels, y up
    glm::vec2 startPosition{0.0f}; // where it went down
    glm::vec2 delta{0.0f};         // movement since the previous frame, pixels
    bool down = false;             // went down this frame
    bool up = false;               // lifted this frame; listed for this one last frame
};

class Input : public EngineSystem {
public:
    using FingerHandler = std::function<void(const Finger&)>;

    void BeginFrame(Engine& engine) override;

    // Interface buttons pressed by fingers, at the end of every BeginFrame (see
    // PointerDispatch). Off: fingers reach no button.
    bool dispatchUiPresses = true;
    const PointerDispatch& Pointer() const { return pointer_; }
    // Keyboard and gamepad focus among the top panel's buttons, fed at the end of every
    // BeginFrame (see FocusNavigator for the keys). Off: keys reach no button.
    bool dispatchUiFocus = true;
    ui::FocusNavigator& Focus() { return focus_; }
    // Whether the last press came from a finger or the mouse rather than a key or a
    // gamepad button (false before any press): a panel opening then shows no focus ring.
    bool PointerUsedLast() const { return pointerLast_; }

    // ---- keys ---------------------------------------------------------------------
    bool GetKey(Key key) const { return keys_[Index(key)].held; }
    bool GetKeyDown(Key key) const { return keys_[Index(key)].pressed; }
    bool GetKeyUp(Key key) const { return keys_[Index(key)].released; }
    bool AnyKey() const;      // some key held
    bool AnyKeyDown() const;  // some key pressed this frame

    // ---- touch --------------------------------------------------------------------
    // Every finger down during this frame, the ones lifted this frame included, in the
    // order they went down.
    const std::vector<Finger>& Fingers() const { return fingers_; }
    const Finger* GetFinger(int index) const;
    glm::vec2 ScreenSize() const { return screenSize_; }
    // Global finger events, called in BeginFrame in the order the events happened, after
    // the frame's state is complete. A handler may add or remove handlers. The returned
    // id removes it again.
    int AddFingerDownHandler(FingerHandler handler);
    int AddFingerUpHandler(FingerHandler handler);
    void RemoveFingerHandler(int id);

    // ---- gamepad ------------------------------------------------------------------
    bool HasGamepad() const { return pad_.connected; }
    glm::vec2 LeftStick() const { return pad_.leftStick; }  // -1..1 each, y up (pushed forward)
    float LeftTrigger() const { return pad_.leftTrigger; }   // 0..1
    float RightTrigger() const { return pad_.rightTrigger; } // 0..1
    bool GetButton(GamepadButton b) const { return buttons_[Index(b)].held; }
    bool GetButtonDown(GamepadButton b) const { return buttons_[Index(b)].pressed; }

    // The device the player used last: a key pressed, a gamepad button pressed (or its
    // stick pushed or a trigger pulled past half way), a finger put on a touch screen.
    // The mouse counts for none: a keyboard player clicks too. Keyboard until then.
    InputDevice LastDevice() const { return lastDevice_; }

    // ---- tilt ---------------------------------------------------------------------
    bool HasAccelerometer() const { return tilt_.available; }
    // Roll of the device about the axis through the screen, degrees: 0 held level,
    // positive with the right edge lowered (turning a steering wheel clockwise).
    float TiltAngle() const { return tilt_.degrees; }

protected:
    // ---- back-end feed ------------------------------------------------------------
    // Queued until the next BeginFrame.
    void QueueKey(Key key, bool down);
    void QueueButton(GamepadButton button, bool down);
    void QueueFingerDown(int index, glm::vec2 position);
    void QueueFingerMove(int index, glm::vec2 position);
    void QueueFingerUp(int index, glm::vec2 position);
    // Analog state, taken as it stands at the next BeginFrame.
    struct PadAxes {
        bool connected = false;
        glm::vec2 leftStick{0.0f};
        float leftTrigger = 0.0f;
        float rightTrigger = 0.0f;
    };
    struct Tilt {
        bool available = false;
        float degrees = 0.0f;
    };
    PadAxes stagedPad_;
    Tilt stagedTilt_;
    glm::vec2 screenSize_{1280.0f, 720.0f};

    // Called at the start of BeginFrame, before the queue is applied: a back end reads
    // device state here (sticks, sensors).
    virtual void Poll(Engine&) {}

private:
    struct Button {
        bool held = false;
        bool pressed = false;
        bool released = false;
    };
    enum class EventKind : uint8_t { Key, PadButton, FingerDown, FingerMove, FingerUp };
    struct Event {
        EventKind kind;
        int code;  // key, button or finger index
        bool down;
        glm::vec2 position;
    };
    struct Handler {
        int id;
        bool onDown;
        FingerHandler fn;
    };

    template <class E>
    static size_t Index(E e) { return static_cast<size_t>(e); }
    Finger* FindFinger(int index);
    void Apply(const Event& e, std::vector<std::pair<bool, Finger>>& fired);
    // How many of `events`, from the front, this frame takes (see the top of this file).
    static size_t FrameShare(const std::vector<Event>& events);
    void Fire(const std::vector<std::pair<bool, Finger>>& fired);
    void FocusOpenedPanel(Engine& engine);
    void DispatchFocus(Engine& engine);

    std::array<Button, static_cast<size_t>(Key::Count)> keys_{};
    std::array<Button, static_cast<size_t>(GamepadButton::Count)> buttons_{};
    std::vector<Finger> fingers_;
    std::vector<Event> queue_;
    std::vector<Handler> handlers_;
    int nextHandlerId_ = 1;
    PadAxes pad_;
    Tilt tilt_;
    PointerDispatch pointer_;
    ui::FocusNavigator focus_;
    glm::vec2 lastNavStick_{0.0f};
    bool pointerLast_ = false;
    InputDevice lastDevice_ = InputDevice::Keyboard;
};

}  // namespace hh
