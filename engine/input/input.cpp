#include "engine/input/input.h"

#include "engine/ui/button.h"
#include "engine/ui/focus_scope.h"

#include <algorithm>

namespace hh {

void Input::BeginFrame(Engine& engine) {
    Poll(engine);

    for (auto& k : keys_) k.pressed = k.released = false;
    for (auto& b : buttons_) b.pressed = b.released = false;
    // A finger lifted last frame was listed for that one frame; now it is gone.
    std::erase_if(fingers_, [](const Finger& f) { return f.up; });
    std::vector<glm::vec2> before;
    before.reserve(fingers_.size());
    for (auto& f : fingers_) {
        f.down = false;
        f.delta = glm::vec2(0.0f);
        before.push_back(f.position);
    }
    const size_t carried = fingers_.size();

    std::vector<std::pair<bool, Finger>> fired;
    // Handlers run after the whole queue is applied; take the queue first so that a
    // back end feeding events from a handler queues them for the next frame.
    std::vector<Event> events;
    events.swap(queue_);
    const size_t take = FrameShare(events);
    // The rest waits, in order, ahead of anything the devices send meanwhile.
    queue_.assign(events.begin() + long(take), events.end());
    events.resize(take);
    for (const Event& e : events) {
        Apply(e, fired);
        if (!e.down && e.kind != EventKind::FingerDown) continue;
        if (e.kind == EventKind::Key) lastDevice_ = InputDevice::Keyboard;
        if (e.kind == EventKind::PadButton) lastDevice_ = InputDevice::Gamepad;
        if (e.kind == EventKind::FingerDown && e.code > 0) lastDevice_ = InputDevice::Touch;
    }

    for (size_t i = 0; i < carried && i < fingers_.size(); ++i)
        fingers_[i].delta = fingers_[i].position - before[i];
    for (size_t i = carried; i < fingers_.size(); ++i)
        fingers_[i].delta = fingers_[i].position - fingers_[i].startPosition;

    pad_ = stagedPad_;
    if (!pad_.connected) {
        pad_ = PadAxes{};
        for (auto& b : buttons_) b.held = false;
    }
    tilt_ = stagedTilt_;
    if (pad_.connected &&
        (glm::length(pad_.leftStick) > 0.5f || pad_.leftTrigger > 0.5f || pad_.rightTrigger > 0.5f))
        lastDevice_ = InputDevice::Gamepad;

    if (std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.down; }))
        pointerLast_ = true;
    else if (AnyKeyDown() || std::any_of(buttons_.begin(), buttons_.end(), [](const Button& b) { return b.pressed; }))
        pointerLast_ = false;

    Fire(fired);
    if (dispatchUiPresses) pointer_.Dispatch(engine, *this);
    if (dispatchUiFocus) DispatchFocus(engine);
}

size_t Input::FrameShare(const std::vector<Event>& events) {
    // A frame shows each key, pad button and finger going down at most once (what
    // GetKeyDown, the focus and the pointer read): a second press of the same one, and
    // everything after it, is left for the next frame, so three presses between two
    // frames act as three presses, one frame after another.
    std::array<bool, static_cast<size_t>(Key::Count)> keyDown{};
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> buttonDown{};
    std::vector<int> fingersDown;
    for (size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        bool* seen = nullptr;
        switch (e.kind) {
        case EventKind::Key:
            if (e.down && e.code >= 0 && e.code < int(Key::Count)) seen = &keyDown[size_t(e.code)];
            break;
        case EventKind::PadButton:
            if (e.down && e.code >= 0 && e.code < int(GamepadButton::Count)) seen = &buttonDown[size_t(e.code)];
            break;
        case EventKind::FingerDown:
            if (std::find(fingersDown.begin(), fingersDown.end(), e.code) != fingersDown.end()) return i;
            fingersDown.push_back(e.code);
            break;
        case EventKind::FingerMove:
        case EventKind::FingerUp: break;
        }
        if (!seen) continue;
        if (*seen) return i;
        *seen = true;
    }
    return events.size();
}

void Input::FocusOpenedPanel(Engine& engine) {
    std::vector<Handle<FocusScope>>& opened = engine.Session<ui::OpenedScopes>().scopes;
    if (opened.empty()) return;
    // A panel that came up while the player is on the keys or the pad (or has touched
    // nothing yet) rings its first button at once: the first Enter presses it. The newest
    // panel wins; one already focused keeps its ring.
    if (!pointerLast_ && !focus_.Focused())
        for (auto it = opened.rbegin(); it != opened.rend(); ++it) {
            const FocusScope* scope = it->get();
            hh::Button* first = scope && scope->IsActiveAndEnabled() ? scope->firstFocus.get() : nullptr;
            if (first && first->gameObject().ActiveInHierarchy() && first->interactable) {
                focus_.Focus(*first);
                break;
            }
        }
    opened.clear();
}

void Input::DispatchFocus(Engine& engine) {
    // The player is on the mouse or a touch screen again: no focus ring.
    for (const Finger& f : fingers_)
        if (f.down) focus_.Clear();
    FocusOpenedPanel(engine);
    focus_.Refresh(engine);

    // A key the navigator used reads as not pressed for the rest of the frame (held
    // stays), so a press that closes a panel does not also act behind it.
    auto used = [](Button& b) { b.pressed = false; };
    auto key = [&](Key k) -> Button* { return keys_[Index(k)].pressed ? &keys_[Index(k)] : nullptr; };
    auto pad = [&](GamepadButton g) -> Button* {
        return buttons_[Index(g)].pressed ? &buttons_[Index(g)] : nullptr;
    };
    // The stick counts as a d-pad when pushed past half way, once per push.
    const float kStickPush = 0.6f;
    const glm::vec2 stick = pad_.connected ? pad_.leftStick : glm::vec2(0.0f);
    const bool stickUp = stick.y > kStickPush && lastNavStick_.y <= kStickPush;
    const bool stickDown = stick.y < -kStickPush && lastNavStick_.y >= -kStickPush;
    const bool stickLeft = stick.x < -kStickPush && lastNavStick_.x >= -kStickPush;
    const bool stickRight = stick.x > kStickPush && lastNavStick_.x <= kStickPush;
    lastNavStick_ = stick;

    struct MoveKeys {
        ui::FocusMove move;
        Key key;
        GamepadButton pad;
        bool stick;
    };
    const MoveKeys moves[] = {{ui::FocusMove::Up, Key::Up, GamepadButton::DPadUp, stickUp},
                              {ui::FocusMove::Down, Key::Down, GamepadButton::DPadDown, stickDown},
                              {ui::FocusMove::Left, Key::Left, GamepadButton::DPadLeft, stickLeft},
                              {ui::FocusMove::Right, Key::Right, GamepadButton::DPadRight, stickRight}};
    for (const MoveKeys& m : moves) {
        Button* k = key(m.key);
        Button* p = pad(m.pad);
        if (!k && !p && !m.stick) continue;
        if (!focus_.Move(engine, m.move)) break;  // no panel: the keys are the game's
        if (k) used(*k);
        if (p) used(*p);
    }
    Button* enter = key(Key::Return);
    Button* south = pad(GamepadButton::South);
    if ((enter || south) && focus_.Submit(engine)) {
        if (enter) used(*enter);
        if (south) used(*south);
    }
    Button* escape = key(Key::Escape);
    Button* east = pad(GamepadButton::East);
    if ((escape || east) && focus_.Back(engine)) {
        if (escape) used(*escape);
        if (east) used(*east);
    }
}

bool Input::AnyKey() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const Button& b) { return b.held; });
}

bool Input::AnyKeyDown() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const Button& b) { return b.pressed; });
}

const Finger* Input::GetFinger(int index) const {
    for (const Finger& f : fingers_)
        if (f.index == index) return &f;
    return nullptr;
}

Finger* Input::FindFinger(int index) {
    for (Finger& f : fingers_)
        if (f.index == index && !f.up) return &f;
    return nullptr;
}

int Input::AddFingerDownHandler(FingerHandler handler) {
    handlers_.push_back({nextHandlerId_, true, std::move(handler)});
    return nextHandlerId_++;
}

int Input::AddFingerUpHandler(FingerHandler handler) {
    handlers_.push_back({nextHandlerId_, false, std::move(handler)});
    return nextHandlerId_++;
}

void Input::RemoveFingerHandler(int id) {
    // Only cleared here: Fire may be walking the list.
    for (auto& h : handlers_)
        if (h.id == id) h.fn = nullptr;
}

void Input::QueueKey(Key key, bool down) { queue_.push_back({EventKind::Key, int(key), down, {}}); }

void Input::QueueButton(GamepadButton button, bool down) {
    queue_.push_back({EventKind::PadButton, int(button), down, {}});
}

void Input::QueueFingerDown(int index, glm::vec2 position) {
    queue_.push_back({EventKind::FingerDown, index, true, position});
}

void Input::QueueFingerMove(int index, glm::vec2 position) {
    queue_.push_back({EventKind::FingerMove, index, true, position});
}

void Input::QueueFingerUp(int index, glm::vec2 position) {
    queue_.push_back({EventKind::FingerUp, index, false, position});
}

void Input::Apply(const Event& e, std::vector<std::pair<bool, Finger>>& fired) {
    auto press = [](Button& b, bool down) {
        if (down && !b.held) b.pressed = true;
        if (!down && b.held) b.released = true;
        b.held = down;
    };
    switch (e.kind) {
    case EventKind::Key:
        if (e.code >= 0 && e.code < int(Key::Count)) press(keys_[size_t(e.code)], e.down);
        break;
    case EventKind::PadButton:
        if (e.code >= 0 && e.code < int(GamepadButton::Count)) press(buttons_[size_t(e.code)], e.down);
        break;
    case EventKind::FingerDown: {
        if (FindFinger(e.code)) break;  // a repeated down of a finger already down
        Finger f;
        f.index = e.code;
        f.position = f.startPosition = e.position;
        f.down = true;
        fingers_.push_back(f);
        fired.emplace_back(true, f);
        break;
    }
    case EventKind::FingerMove:
        if (Finger* f = FindFinger(e.code)) f->position = e.position;
        break;
    case EventKind::FingerUp:
        if (Finger* f = FindFinger(e.code)) {
            f->position = e.position;
            f->up = true;
            fired.emplace_back(false, *f);
        }
        break;
    }
}

void Input::Fire(const std::vector<std::pair<bool, Finger>>& fired) {
    for (const auto& [isDown, finger] : fired) {
        // Index loop: a handler may add handlers (which then see later events).
        for (size_t i = 0; i < handlers_.size(); ++i) {
            if (handlers_[i].onDown != isDown || !handlers_[i].fn) continue;
            FingerHandler fn = handlers_[i].fn;  // a copy survives its own removal
            fn(finger);
        }
    }
    std::erase_if(handlers_, [](const Handler& h) { return !h.fn; });
}

}  // namespace hh
