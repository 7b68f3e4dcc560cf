#include "game/services/vidoe_ad_not_available.h"

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "game/services/ad_manager.h"

namespace hh {

void VidoeAdNotAvailable::OnEnable() {
    ui::SetClosing(gameObject(), false);
    UnpauseForTheAnimation();
    ScaleTo(1.0f);
}

void VidoeAdNotAvailable::ShowAgain() {
    CancelInvoke("DisableDialog");
    OnEnable();
}

void VidoeAdNotAvailable::OkButton() {
    ui::SetClosing(gameObject(), true);  // keys reach the panel beneath while it shrinks
    UnpauseForTheAnimation();
    ScaleTo(kShrunkScale);
    Invoke("DisableDialog", kScaleSeconds, [this] { DisableDialog(); });
}

// Runs even when the notice has been hidden since: delayed calls outlive hiding.
void VidoeAdNotAvailable::PauseAgain() { engine().clock.timeScale = kPausedTimeScale; }

void VidoeAdNotAvailable::DisableDialog() { gameObject().SetActive(false); }

void VidoeAdNotAvailable::UnpauseForTheAnimation() {
    if (engine().clock.timeScale >= kPausedBelow) return;
    engine().clock.timeScale = 1.0;
    Invoke("PauseAgain", kPauseAgainDelay, [this] { PauseAgain(); });
}

void VidoeAdNotAvailable::ScaleTo(float scale) {
    RectTransform* background = backGroundRectTrans.get();
    if (!background) return;
    // A show right after "Ok" (or the reverse) takes over from the running scale.
    engine().tweens.Cancel(background->gameObject());
    engine().tweens.Scale(background->gameObject(), glm::vec3(scale), kScaleSeconds);
}

void WatchRewardedVideo(const Handle<GameObject>& notice, std::function<void()> onReward) {
    ADManager& ads = ADManager::Instance();
    if (ads.CanShowVideo()) {
        ads.SetAction(std::move(onReward));
        return;
    }
    if (GameObject* n = notice.get()) {
        // Pressed again while it shows: the notice stays and says it once more.
        if (n->ActiveInHierarchy()) {
            if (auto* dialog = n->GetComponent<VidoeAdNotAvailable>()) dialog->ShowAgain();
        } else {
            n->SetActive(true);
        }
    }
}

}  // namespace hh
