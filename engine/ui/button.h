#pragma once
// A control pressed by mouse or touch. Its object's name is the name handlers see.

#include <functional>

#include "engine/core/component.h"

namespace hh {

class Button : public Component {
public:
    bool interactable = true;
    std::function<void()> onClick;

    // Visual state for drawing: the finger is down on it.
    bool IsPressed() const { return pressed_; }
    void SetPressed(bool p) { pressed_ = p; }
    // Visual state for drawing: keyboard / gamepad focus is on it (FocusNavigator).
    bool IsFocused() const { return focused_; }
    void SetFocused(bool f) { focused_ = f; }
    void Click() {
        if (interactable && onClick) onClick();
    }

private:
    bool pressed_ = false;
    bool focused_ = false;
};

}  // namespace hh
