/*
 * Fills the result panel from GameManager as it shows, holds the truck's controls while it is up
 * and fades the panel in and out. "Next" only starts the fade and a delayed hide; it is the hide
 * that gives the controls back.
 */
#include "game/dialogs/mission_completed_dialog.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "game/dialogs/rewarded_ad_dialog.h"
#include "game/services/vidoe_ad_not_available.h"
#include "game/services/ad_manager.h"
#include "game/state/earnings.h"
#include "game/state/game_manager.h"
#include "vehiclekit/vehicle_kit_hooks.h"

namespace hh {

void MissionCompletedDialog::OnEnable() {
    ADManager::Instance().ShowDie();
    const GameManager& gm = GameManager::Instance();
    if (Text* earned = youEarnedText.get()) earned->text = std::to_string(gm.mission_reward) + "$";
    if (Text* time = timeText.get()) time->text = gm.end_mission_time;
    VehicleKitHooks::Of(engine()).controlsHeld = true;
    Fade(1.0f);
}

void MissionCompletedDialog::OnDisable() { VehicleKitHooks::Of(engine()).controlsHeld = false; }

void MissionCompletedDialog::Buttons(const std::string& name) {
    if (name == "GoToMenu") {
        engine().LoadScene("MainMenu");
    } else if (name == "WatchVideoAd") {
        // The callback captures nothing of this dialog, so paying the reward does not depend on
        // the panel still being there.
        WatchRewardedVideo(vidoeAdNotAvailableDialog, [] { AddToEarnings(RewardedAdDialog::kFreeCashReward); });
    } else if (name == "Next") {
        Fade(0.0f);
        // The delay is 0.01 s longer than the fade, so the panel is not cut off while still
        // visible, and the controls stay held until then.
        Invoke("DisableDialog", kHideDelay, [this] { DisableDialog(); });
    }
}

void MissionCompletedDialog::DisableDialog() { gameObject().SetActive(false); }

// Fades in for 1 and out for 0, starting a new fade each time.
void MissionCompletedDialog::Fade(float to) {
    // A fade still running (a quick "Next" after showing) gives way to the new one.
    if (auto* group = gameObject().GetComponent<CanvasGroup>()) engine().tweens.Cancel(*group);
    ui::FadeAlpha(engine(), gameObject(), to, kFadeSeconds);
}

}  // namespace hh
