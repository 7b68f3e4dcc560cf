#pragma once
// The panel shown when the countdown runs out before delivery or the truck drives into
// water, with "Restart" (play the same mission again), "GoToMenu" and "WatchVideoAd".
//
// Each time it is shown (hidden → shown) it asks for the "ShowYS" advertisement, scales
// its background to full size over 0.25 s and, 0.26 s after showing, slows the game to
// a near-standstill (time scale 0.001). Asking to show it again while it shows changes
// nothing. It cannot close itself: only a scene load leaves it.

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class RectTransform;
class Text;

class MissionFailedDialog : public Component {
public:
    static constexpr float kScaleSeconds = 0.25f;
    static constexpr float kPauseDelay = 0.26f;       // seconds after showing
    static constexpr double kPausedTimeScale = 0.001;

    Handle<RectTransform> backGroundRectTrans;     // scaled in when the panel shows
    Handle<GameObject> vidoeAdNotAvailableDialog;  // the video-not-available notice
    Handle<Text> reasonText;  // says why the mission failed, in the interface language
    // Under it, when time ran out: how far the hitched trailer stood from the delivery
    // bay at that moment, or that none was hitched. Empty for the other causes.
    Handle<Text> detailText;
    // Text key of why: "failed_time_up", "failed_water", "failed_left_road"; set by whoever
    // shows the panel (ShowFor). Empty: the objective is shown instead.
    std::string reason;

    // Shows `panel` (a failed panel's root) saying why, unless it already shows: the
    // first cause is the one the player reads.
    static void ShowFor(GameObject* panel, const std::string& reasonKey);
    // The line under the reason for running out of time, in the interface language, from
    // where the hitched trailer's footprint stands: metres to the bay (rounded up, so a
    // trailer 0.4 m short reads 1 m), on the bay, or nothing hitched (`metres` empty).
    static std::string TimeUpDetail(std::optional<float> metres);

    // "GoToMenu" loads "MainMenu" (the slowed clock stays until the menu resets it);
    // "WatchVideoAd" asks for a video paying the free-cash reward (the notice when no
    // video can be shown); "Restart" restores normal speed and reloads the
    // active scene. Other names are ignored.
    void Buttons(const std::string& name);
    void GamePause();

    void OnEnable() override;
};

}  // namespace hh
