#pragma once
// The free-cash offer: watch a video for coins. Opened from the fuel panel's "FreeCash"
// and from the main menu's free-cash button; opening or closing it changes neither the
// time scale nor the balance.
//
// Its watch button (ShowRewardedAd) asks the host for a rewarded video that pays
// kFreeCashReward coins once watched. Where the host cannot show videos (the desktop
// game without simulated ads) the offer says so as it opens: its words are the
// not-available notice's, the watch button is dimmed and takes no press or focus, and
// the focus starts on "Close". Checked every frame it shows, so a phone host that
// finishes loading a video turns the offer back on. A press that still reaches
// ShowRewardedAd without videos gets the not-available notice; nothing is asked or paid.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class Button;
class LocalizedLabel;
class Text;

class RewardedAdDialog : public Component {
public:
    static constexpr int32_t kFreeCashReward = 10000;  // coins a watched video pays

    Handle<GameObject> vidoeAdNotAvailableDialog;  // the notice shown without videos
    Handle<Text> balanceText;  // optional: a plain-number balance refreshed on a reward
    Handle<Button> watchButton;      // dimmed without videos
    Handle<Button> closeButton;      // focused first without videos
    Handle<LocalizedLabel> offerText;  // the offer's words (kOfferKey, or kNoVideoKey without videos)

    static constexpr const char* kOfferKey = "free_cash";

    void ShowRewardedAd();
    void Close();
    // Whether the offer shows a video to watch now (false: it says none is available).
    bool OffersVideo() const { return offersVideo_ == 1; }

    void OnEnable() override;
    void Update() override;

private:
    void ShowAvailability();

    int offersVideo_ = -1;  // what the offer shows: -1 not yet drawn, 0 no video, 1 a video
};

}  // namespace hh
