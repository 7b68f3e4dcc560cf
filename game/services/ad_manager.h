#pragma once
// The publisher's ad service as the game sees it: each operation calls a hook of the
// host by name and returns at once; the game never waits for an ad. The one message
// back is "RewardCallBack": one video was watched, and it pays the one reward waiting.
//
// The instance lives on a persistent object named "ShowADManager" (the name the host
// addresses), created on first use and kept across scene loads.

#include <functional>
#include <string>

#include "engine/core/component.h"

namespace hh {

class ADManager : public Component {
public:
    static constexpr const char* kObjectName = "ShowADManager";

    // The service of the running engine, created on first use.
    static ADManager& Instance();

    // Calls the host hook `name`; with no host it does nothing.
    void ShowAD(const std::string& name);

    void ShowYS() { ShowAD("ShowYS"); }
    void ShowStartGame() { ShowAD("ShowStartGame"); }
    void ShowPause() { ShowAD("ShowPause"); }
    void ShowDie() { ShowAD("ShowDie"); }
    void ShowCtrl() { ShowAD("ShowCtrl"); }
    void CleanPackageData() { ShowAD("CleanPackageData"); }
    void ExitGame() { ShowAD("Exit"); }
    // Sets `callback` to run when the host reports an earned video, then asks the host
    // for one ("ShowVideo"). One reward waits at a time: asked again before the video
    // was watched (a control pressed twice, a video closed early and asked for again),
    // the newer callback takes the older one's place, so one video never pays twice.
    // Capture handles, not raw pointers: the reward may come scenes later.
    void SetAction(std::function<void()> callback);
    // Whether the host can bring up a rewarded video; false without a host.
    bool CanShowVideo() const;

    // From the host: runs the callback waiting when it starts, once, and clears it. A
    // callback set while it runs waits for the next reward; a report with nothing
    // waiting pays nothing.
    void RewardCallBack();

    void Awake() override;

private:
    void RegisterWithHost();

    const void* registeredWith_ = nullptr;  // the host this instance registered with
};

}  // namespace hh
