#pragma once
// The free-cash offer: watch a video for coins. Opened from the fuel panel's "FreeCash"
// and from the main menu's free-cash button; opening or closing it changes neither the
// time scale nor the balance.
//
// Its watch button (ShowRewardedAd) asks the host for a rewarded video that pays
// kFreeCashReward coins once watched; a host that cannot show videos (the desktop
// game without simulated ads) gets the video-not-available notice instead, and
// nothing is asked or paid.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class Text;

class RewardedAdDialog : public Component {
public:
    static constexpr int32_t kFreeCashReward = 10000;  // coins a watched video pays

    Handle<GameObject> vidoeAdNotAvailableDialog;  // the notice shown without videos
    Handle<Text> balanceText;  // optional: a plain-number balance refreshed on a reward

    void ShowRewardedAd();
    void Close();
};

}  // namespace hh
