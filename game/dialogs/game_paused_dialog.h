#pragma once
// The pause menu: "Resume", "Settings", "BuyFuel", "Restart" and "GoToMenu" on a background
// that scales in.
//
// Each time it is shown (hidden → shown) it scales its background to full size over
// 0.25 s and, 0.26 s after showing, slows the game to a near-standstill (PauseGame,
// time scale 0.0001; never 0, so every timer only crawls). "Resume" brings back normal
// speed at once, so the closing scale-down runs at full speed, and hides the panel
// 0.25 s later; the background ends at 0.3, where the next showing starts from.
//
// A "Resume" pressed before the pause has set in cancels it: the game is never left
// slowed behind a closed panel. While the panel closes its buttons do nothing; Show()
// during that time opens it again.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class RectTransform;

class GamePausedDialog : public Component {
public:
    static constexpr float kScaleSeconds = 0.25f;
    static constexpr float kPauseDelay = 0.26f;  // seconds after showing
    static constexpr float kClosedScale = 0.3f;
    static constexpr double kPausedTimeScale = 0.0001;

    Handle<RectTransform> backGroundRectTrans;  // scaled in and out
    Handle<GameObject> settingsDialog;          // shown over the menu by "Settings"
    Handle<GameObject> fuelDialog;              // shown in the menu's place by "BuyFuel"

    // "Resume": normal speed, scale out, DisableDialog after 0.25 s. "GoToMenu" and
    // "Restart": the "ShowYS" advertisement, then "MainMenu" or the active scene again
    // (the slowed clock stays until that scene's start resets it). "Settings": "ShowYS",
    // then the settings panel over the still paused game. "BuyFuel": the menu goes at once
    // and the fuel panel takes its place (it sets its own slow clock, and brings back
    // normal speed when it closes). Other names are ignored.
    void Buttons(const std::string& name);
    void PauseGame();
    void DisableDialog();

    // Shows the panel, or brings it back while it is closing.
    void Show();
    bool IsClosing() const { return closing_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void ScaleBackground(float to);

    bool closing_ = false;
};

}  // namespace hh
