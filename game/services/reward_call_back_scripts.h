#pragma once
// The rewarded-video callback waiting for the host to report a reward (ADManager keeps
// at most one). One list for the whole process: a video asked for in the menu still
// pays after a scene change.

#include <functional>
#include <vector>

namespace hh {

struct RewardCallBackScripts {
    static inline std::vector<std::function<void()>> MyRewardCallBack;
};

}  // namespace hh
