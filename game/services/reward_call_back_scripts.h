#pragma once
// The rewarded-video callbacks waiting for the host to report a reward, oldest first.
// One list for the whole process: a video asked for in the menu still pays after a
// scene change.

#include <functional>
#include <vector>

namespace hh {

struct RewardCallBackScripts {
    static inline std::vector<std::function<void()>> MyRewardCallBack;
};

}  // namespace hh
