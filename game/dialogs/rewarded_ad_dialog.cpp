#include "game/dialogs/rewarded_ad_dialog.h"

#include <string>

#include "engine/ui/text.h"
#include "game/services/vidoe_ad_not_available.h"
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

}  // namespace hh
