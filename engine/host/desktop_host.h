#pragma once
// The host of the desktop game: there is no ad network, so each hook call is written
// to the debug log ("host: ShowYS"). With simulated ads, every "ShowVideo" earns its
// reward: about two seconds of real time later (however slow the game clock runs) the
// host sends "RewardCallBack" to "ShowADManager", delivered on the main thread at a
// frame boundary like any host message.
//
// Questions (Ask) are answered by the answer source the game set (its user settings
// file and its defaults), else "-1". Pages open in
// the user's browser (SDL_OpenURL).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/host_bridge.h"

namespace hh {

class DesktopHost : public HostBridge {
public:
    static constexpr double kRewardDelay = 2.0;  // real seconds from "ShowVideo" to the reward

    explicit DesktopHost(bool simulateAds = false) : simulateAds_(simulateAds) {}

    using AnswerSource = std::function<std::optional<std::string>(const std::string& question)>;

    void Call(const std::string& methodName) override;
    bool SimulatesAds() const { return simulateAds_; }
    bool CanShowRewardedVideo() const override { return simulateAds_; }

    std::string Ask(const std::string& methodName) override;
    // Where answers are looked up, afresh at every question.
    void SetAnswerSource(AnswerSource source) { source_ = std::move(source); }

protected:
    void Tick(Engine& engine) override;
    bool OpenUrl(const std::string& url) override;

private:
    bool simulateAds_;
    AnswerSource source_;
    // Real time (the engine clock's unscaled seconds) at which each earned video pays;
    // negative until the next frame stamps it when no engine was running at the call.
    std::vector<double> rewardsDue_;
};

}  // namespace hh
