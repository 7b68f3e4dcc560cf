#pragma once
// The panel shown when a trailer has been delivered: the coins earned and the time the
// countdown showed at delivery, with "Next" (close it and drive on into the next
// mission, already set up behind it), "GoToMenu" and "WatchVideoAd".
//
// Each time it is shown (hidden → shown) it asks for the "ShowDie" advertisement, fills
// in its texts and fades its opacity to 1 over 0.25 s. It never pauses the game.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class Text;

class MissionCompletedDialog : public Component {
public:
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kHideDelay = 0.26f;  // seconds after "Next", once the fade is done

    Handle<Text> youEarnedText;                // "<coins>$"
    Handle<Text> timeText;                     // the countdown text at delivery
    Handle<GameObject> vidoeAdNotAvailableDialog;  // the video-not-available notice

    // "GoToMenu" loads "MainMenu"; "WatchVideoAd" asks for a video paying the
    // free-cash reward (the notice when no video can be shown); "Next" fades the panel
    // out and hides it 0.26 s later. Other names are ignored.
    void Buttons(const std::string& name);
    void DisableDialog();

    // Shown, the truck behind the panel brakes and takes no pedals until it hides.
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fade(float to);
};

}  // namespace hh
