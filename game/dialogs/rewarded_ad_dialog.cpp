#include "game/dialogs/rewarded_ad_dialog.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/text.h"
#include "game/services/ad_manager.h"
#include "game/services/vidoe_ad_not_available.h"
#include "game/widgets/localized_label.h"
#include "game/widgets/video_offer.h"
#include "game/state/earnings.h"

namespace hh {

void RewardedAdDialog::ShowRewardedAd() {
    // The reward may come after this scene is gone: the coins are added regardless,
    // the balance text only while it still exists.
    Handle<Text> shown = balanceText;
    WatchRewardedVideo(vidoeAdNotAvailableDialog, [shown] {
        const int32_t balance = AddToEarnings(kFreeCashReward);
        if (Text* t = shown.get()) t->text = std::to_string(balance);
    });
}

void RewardedAdDialog::Close() { gameObject().SetActive(false); }

void RewardedAdDialog::OnEnable() {
    offersVideo_ = -1;
    ShowAvailability();
}

void RewardedAdDialog::Update() { ShowAvailability(); }

void RewardedAdDialog::ShowAvailability() {
    const int offers = ADManager::Instance().CanShowVideo() ? 1 : 0;
    if (offers == offersVideo_) return;
    offersVideo_ = offers;
    ShowVideoOffer(watchButton.get(), offerText.get(), kOfferKey, offers == 1);
    // The panel's first focus, read when it comes on top: the watch button when it can
    // be pressed, "Close" otherwise.
    if (auto* scope = gameObject().GetComponent<FocusScope>()) {
        Button* first = offers == 1 ? watchButton.get() : closeButton.get();
        scope->firstFocus = first ? Handle<Button>(*first) : Handle<Button>();
    }
}

}  // namespace hh
