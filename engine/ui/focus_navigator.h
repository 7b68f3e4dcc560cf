#pragma once
// Keyboard and gamepad focus for interface buttons.
//
// The focus walks the buttons of the top panel: the last-drawn active object that has
// a FocusScope, or that is a modal shade (a full-canvas graphic catching presses), and
// that holds at least one button a press at its centre would reach (visible, shown,
// interactable, not covered). With no such panel the navigator does nothing, so the
// same keys drive the truck.
//
// Input owns one navigator and feeds it (Input::BeginFrame, after finger presses):
//   arrows / d-pad / left stick  Move     Enter / gamepad A  Submit
//   Escape / gamepad B           Back     a finger or the mouse going down  Clear
// A key the navigator acted on no longer reads as pressed for the rest of the frame.
// Game code only needs FocusScope, or Focus() to show the focus at once when a panel
// opens from the keyboard.
//
// The focused button carries Button::IsFocused(); the renderer rings it. Once a panel
// closes or is covered, the focus goes to the top panel's button focused last, else
// its first one, and a key pressed before the next refresh acts from there. With no
// panel left it is cleared, unless its button is only covered for a while (a black
// screen between panels): then it waits for the panel that comes up.

#include <vector>

#include "engine/core/handle.h"

namespace hh {

class Button;
class Engine;
class GameObject;

namespace ui {

enum class FocusMove { Up, Down, Left, Right };
struct TopPanel;

class FocusNavigator {
public:
    // Moves the focus to the nearest button that way (or the focused button's own
    // Button::navigation choice), wrapping round to the far side; focuses the first
    // button when none is. False when there is no panel.
    bool Move(Engine& engine, FocusMove move);
    // Presses the focused button (a click), or focuses the first one when none is.
    bool Submit(Engine& engine);
    // Runs the top panel's FocusScope::onBack. False when it has none.
    bool Back(Engine& engine);
    // Focuses `button` (e.g. a panel's main button when it opens from the keyboard).
    void Focus(Button& button);
    // Drops the focus (the player went back to the mouse or touch).
    void Clear();
    Button* Focused() const { return focused_.get(); }

    // Once per frame while a button is focused: keeps the focus on a reachable button
    // of the top panel, at once when the focused button hides, within a few frames when
    // a panel opens over it. Costs nothing while nothing is focused.
    void Refresh(Engine& engine);

    // The buttons the focus can reach now, in drawing order; empty with no panel.
    static std::vector<Button*> Candidates(Engine& engine);

private:
    void Set(Button* button);
    Button* FirstOf(Engine& engine, const std::vector<Button*>& candidates) const;
    // The focused button if `panel` holds it, else the newest one of the history that
    // it holds (focused again); null when neither.
    Button* Settle(const TopPanel& panel);
    // With no panel on top: clears the focus if its button is hidden, keeps it if the
    // button is only covered.
    void DropIfGone();

    static constexpr int kCheckEveryFrames = 5;

    Handle<Button> focused_;
    std::vector<Handle<Button>> history_;  // recently focused, newest last
    int framesSinceCheck_ = 0;
};

}  // namespace ui
}  // namespace hh
