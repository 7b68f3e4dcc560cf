#pragma once
// Marks a panel whose buttons keyboard and gamepad focus walks (see FocusNavigator).
// A full-screen graphic that catches presses (a modal panel's shade) counts as a
// scope without this component; add one to choose the first focus or to close the
// panel with Escape / gamepad B.

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class Button;

class FocusScope : public Component {
public:
    // Focused first when the panel comes on top; empty: the top-left button. A panel
    // that comes up while the player is on the keys or the pad shows the ring on it at
    // once, so the first Enter presses it (see Input's focus dispatch).
    Handle<Button> firstFocus;
    // Called for Escape / gamepad B while this panel is on top; the key then counts as
    // used and other code no longer reads it as pressed. Empty: the key is left alone.
    std::function<void()> onBack;

    void OnEnable() override;
};

namespace ui {

// The scopes shown since input last looked, oldest first (one list per engine).
struct OpenedScopes {
    std::vector<Handle<FocusScope>> scopes;
};

}  // namespace ui

}  // namespace hh
