#pragma once
// A host for tests: remembers every call in order; tests answer with Post(), and
// questions with what `answers` holds ("-1" for a question it lacks). Pages that pass
// the checks are remembered, not opened.

#include <map>
#include <string>
#include <vector>

#include "engine/host/host_bridge.h"

namespace hh {

class RecordingHost : public HostBridge {
public:
    std::vector<std::string> calls;  // method names, oldest first
    bool showsVideos = false;        // what CanShowRewardedVideo answers

    std::map<std::string, std::string> answers;  // question -> answer
    std::vector<std::string> asked;              // questions, oldest first
    std::vector<std::string> opened;             // checked addresses handed on

    void Call(const std::string& methodName) override { calls.push_back(methodName); }
    std::string Ask(const std::string& methodName) override {
        asked.push_back(methodName);
        auto a = answers.find(methodName);
        return a != answers.end() ? a->second : kNoAnswer;
    }

protected:
    bool OpenUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    bool CanShowRewardedVideo() const override { return showsVideos; }
};

}  // namespace hh
