#pragma once
// What a desktop player expects of the pause menu, on the gameplay scene:
//   Escape / gamepad Start   opens the pause menu while driving; with a panel open it
//                            closes the top one instead, through that panel's own
//                            closing button (see kCloseButtons), and does nothing on a
//                            panel that has none (the result panels)
//   the window losing focus  or being minimised while driving opens the pause menu, so
//                            the countdown does not run on unwatched
//   F                        opens the fuel panel while driving (focus on "Plus"); on
//                            the open fuel panel it closes it as "Cancel" does
// "Driving" means the gameplay is on and no panel is up. The menu opens through the
// on-screen pause button's own path (GameHandler::Buttons("Pause")), so it asks for
// the same advertisement. Opened from a key, the focus lands on "Resume".
//
// Runs in Update, after Input's focus navigation has had the frame's keys.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class Button;
class GameHandler;
class GamePausedDialog;

class PauseShortcuts : public Component {
public:
    // The buttons that close a panel, tried in this order on the top panel.
    static constexpr const char* kCloseButtons[] = {"Resume", "Ok", "Cancel", "Close", "GotIt", "Play"};

    Handle<GameHandler> gameHandler;
    Handle<GamePausedDialog> pauseDialog;
    Handle<Button> resumeButton;  // focused when a key opens the menu
    Handle<GameObject> fuelPanel;  // opened by F

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Opens the pause menu when the player is driving; true when it opened.
    bool OpenPauseMenu(bool fromKey);
    bool CloseTopPanel();
    void ToggleFuelPanel();

    int focusListener_ = -1;
    bool focusLost_ = false;  // set by the window's focus listener, acted on in Update
};

}  // namespace hh
