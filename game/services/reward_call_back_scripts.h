#pragma once
// The rewarded-video callback waiting for the host to report a reward (ADManager keeps
// at most one). One list for the running engine, whatever scene is loaded: a video
// asked for in the menu still pays after a scene change.

#include <functional>
#include <vector>

namespace hh {

class Engine;

struct RewardCallBackScripts {
    std::vector<std::function<void()>> MyRewardCallBack;

    // The list of `engine`.
    static RewardCallBackScripts& Of(Engine& engine);
};

}  // namespace hh
