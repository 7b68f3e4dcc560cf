#pragma once
// A control pressed by mouse or touch. Its object's name is the name handlers see.

#include <functional>

#include "engine/core/component.h"

namespace hh {

class Button : public Component {
public:
    bool interactable = true;
    std::function<void()> onClick;
    // Where the keyboard and gamepad focus goes from here, for layouts where the
    // nearest button that way is not the one the eye goes to next. Empty (or not
    // reachable at the time): the nearest button that way.
    struct Navigation {
        Handle<Button> up, down, left, right;
    } navigation;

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
