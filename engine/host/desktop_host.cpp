/*
 * Turns hook calls into log lines and, when ads are simulated, each "ShowVideo" into a due time
 * kept in `rewardsDue_`. Tick posts the reward once that time has come. HostBridge::BeginFrame
 * runs Tick before it takes the queue, so the message goes out in that same frame.
 */
#include "engine/host/desktop_host.h"

#include <SDL.h>  // SDL_OpenURL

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
        // A call at 10.0 is due at 12.0; one marked -1.0 starts its two seconds at this frame's
        // time.
        if (due < 0.0) due = now + kRewardDelay;
        if (due <= now)
            Post("ShowADManager", "RewardCallBack");
        else
            waiting.push_back(due);
    }
    rewardsDue_.swap(waiting);
}

}  // namespace hh

namespace hh {

std::string DesktopHost::Ask(const std::string& methodName) {
    if (source_)
        if (auto answer = source_(methodName)) return *answer;
    return kNoAnswer;
}

bool DesktopHost::OpenUrl(const std::string& url) {
    DebugLog::Write("host: opening " + HostLogText(url));
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    DebugLog::Write(std::string("host: the browser did not start: ") + SDL_GetError());
    return false;
}

}  // namespace hh
