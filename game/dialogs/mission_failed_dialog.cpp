#include "game/dialogs/mission_failed_dialog.h"

#include "engine/core/engine.h"
#include "engine/store/localization.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/dialogs/rewarded_ad_dialog.h"
#include "game/services/vidoe_ad_not_available.h"
#include "game/services/ad_manager.h"
#include "game/state/earnings.h"

namespace hh {

void MissionFailedDialog::ShowFor(GameObject* panel, const std::string& reasonKey) {
    if (!panel || panel->ActiveSelf()) return;
    if (auto* dialog = panel->GetComponent<MissionFailedDialog>()) dialog->reason = reasonKey;
    panel->SetActive(true);
}

void MissionFailedDialog::OnEnable() {
    if (Text* t = reasonText.get()) {
        const Localization& texts = Localization::Instance();
        t->text = texts.HasTables() ? texts.Get(reason.empty() ? "objective" : reason) : reason;
    }
    ADManager::Instance().ShowYS();
    if (RectTransform* background = backGroundRectTrans.get())
        engine().tweens.Scale(background->gameObject(), glm::vec3(1.0f), kScaleSeconds);
    Invoke("GamePause", kPauseDelay, [this] { GamePause(); });
}

void MissionFailedDialog::GamePause() { engine().clock.timeScale = kPausedTimeScale; }

void MissionFailedDialog::Buttons(const std::string& name) {
    if (name == "GoToMenu") {
        engine().LoadScene("MainMenu");
    } else if (name == "WatchVideoAd") {
        WatchRewardedVideo(vidoeAdNotAvailableDialog, [] { AddToEarnings(RewardedAdDialog::kFreeCashReward); });
    } else if (name == "Restart") {
        engine().clock.timeScale = 1.0;
        engine().LoadScene(engine().ActiveSceneName());
    }
}

}  // namespace hh
