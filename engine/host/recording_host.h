#pragma once
// A host for tests: remembers every call in order; tests answer with Post().

#include <string>
#include <vector>

#include "engine/host/host_bridge.h"

namespace hh {

class RecordingHost : public HostBridge {
public:
    std::vector<std::string> calls;  // method names, oldest first
    bool showsVideos = false;        // what CanShowRewardedVideo answers

    void Call(const std::string& methodName) override { calls.push_back(methodName); }
    bool CanShowRewardedVideo() const override { return showsVideos; }
};

}  // namespace hh
