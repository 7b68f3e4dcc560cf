#pragma once
// The notice that no advertisement video can be shown right now. It scales its
// background in when shown and out on "Ok", like the other dialogs.
//
// Over a paused game (time scale below 0.5) the scale tweens would barely move, so the
// notice restores normal speed for its own animation and pauses the game again
// (PauseAgain, time scale 0.001) 0.26 s later — also after "Ok", when the notice has
// already hidden itself at 0.25 s. Shown over a running game it never touches the
// time scale.
//
// Timing, in seconds of game time after a show or "Ok":
//   0      over a paused game: time scale 1; the background starts scaling
//   0.25   the background is at (1, 1, 1) after a show, at 0.3 after "Ok" (then hidden)
//   0.26   over a paused game: time scale 0.001

#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class RectTransform;

class VidoeAdNotAvailable : public Component {
public:
    static constexpr float kScaleSeconds = 0.25f;
    static constexpr float kPauseAgainDelay = 0.26f;
    static constexpr float kShrunkScale = 0.3f;
    static constexpr double kPausedTimeScale = 0.001;
    static constexpr double kPausedBelow = 0.5;  // a time scale under this counts as paused

    Handle<RectTransform> backGroundRectTrans;  // the notice's panel

    void OkButton();
    // Asked to show while it shows (the same control pressed again): it stays, and a
    // closing "Ok" animation gives way to the show's.
    void ShowAgain();
    void PauseAgain();
    void DisableDialog();

    void OnEnable() override;

private:
    void UnpauseForTheAnimation();
    void ScaleTo(float scale);
};

// What every "watch a video" control does: with a host that can show a rewarded video,
// ask for one and run `onReward` when it has been watched (ADManager::SetAction);
// otherwise show `notice` (an object carrying VidoeAdNotAvailable), and ask for nothing.
// `onReward` may run scenes later: capture handles, not pointers.
void WatchRewardedVideo(const Handle<GameObject>& notice, std::function<void()> onReward);

}  // namespace hh
