#include "engine/input/input.h"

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
    for (const Event& e : events) Apply(e, fired);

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

    Fire(fired);
    if (dispatchUiPresses) pointer_.Dispatch(engine, *this);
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
