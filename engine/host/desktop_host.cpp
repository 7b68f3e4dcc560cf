#include "engine/host/desktop_host.h"

#include "engine/core/debug_log.h"

namespace hh {

void DesktopHost::Call(const std::string& methodName) {
    DebugLog::Write("host: " + HostLogText(methodName));
    if (!simulateAds_ || methodName != "ShowVideo") return;
    rewardsDue_.push_back(Engine::HasCurrent() ? Engine::Current().clock.realtime + kRewardDelay : -1.0);
}

void DesktopHost::Tick(Engine& engine) {
    const double now = engine.clock.realtime;
    std::vector<double> waiting;
    for (double due : rewardsDue_) {
        if (due < 0.0) due = now + kRewardDelay;
        if (due <= now)
            Post("ShowADManager", "RewardCallBack");
        else
            waiting.push_back(due);
    }
    rewardsDue_.swap(waiting);
}

}  // namespace hh
