#pragma once
// The bridge to the application that hosts the game (the Android activity on a phone):
// calls into the host by method name, and messages from the host addressed to an
// object by name.
//
// Messages may arrive on any thread (Android calls in from its UI thread); they wait
// in a locked queue and are delivered on the main thread in BeginFrame, frame step 1.
// Only receivers registered by name and operations they declared are accepted; any
// other message is dropped with a debug log line.
//
// The host also answers questions (Ask: a method by name that returns text, "-1" for
// "nothing to offer") and opens pages for the player (OpenPage). A page is opened only
// when it is an https: address or a file installed with the game; anything else, from
// a host's answer or a settings file, is refused with a log line.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/handle.h"

namespace hh {

class HostBridge : public EngineSystem {
public:
    using Operation = std::function<void(const std::string& argument)>;

    static constexpr const char* kNoAnswer = "-1";

    // Calls the host's method `methodName` with no arguments and returns at once.
    virtual void Call(const std::string& methodName) = 0;

    // Asks the host's method `methodName` (no arguments) for a text and returns it at
    // once; "-1" when the host has nothing to say.
    virtual std::string Ask(const std::string& methodName) {
        (void)methodName;
        return kNoAnswer;
    }

    // Opens `page` for the player (the browser, or the host's own viewer) if it is an
    // https: address or a file under the installed folder; true when it was handed on.
    bool OpenPage(const std::string& page);
    // The folder of the game's installed files, the only files OpenPage opens.
    void SetInstalledFolder(std::string folder) { installedFolder_ = std::move(folder); }
    const std::string& InstalledFolder() const { return installedFolder_; }
    // Whether asking for a rewarded video ("ShowVideo") can bring one up at all. A host
    // without an ad network says no, and the game tells the player so instead of asking.
    virtual bool CanShowRewardedVideo() const { return false; }

    // Makes `operations` of the object named `objectName` reachable from the host while
    // `owner` lives. A later registration under the same name replaces the earlier one.
    void RegisterReceiver(const std::string& objectName, const Object& owner,
                          std::map<std::string, Operation> operations);
    void UnregisterReceiver(const std::string& objectName);
    bool HasReceiver(const std::string& objectName) const;

    // A message from the host; safe from any thread. Delivered at the next BeginFrame.
    void Post(const std::string& objectName, const std::string& operation,
              const std::string& argument = "");

    void BeginFrame(Engine& engine) override;

protected:
    // Hands a checked address ("https://..." or "file:///...") to the platform; true
    // when it was taken. The base opens nothing.
    virtual bool OpenUrl(const std::string& url) {
        (void)url;
        return false;
    }

    // Hook for hosts that produce messages of their own at a frame boundary (the
    // desktop host's simulated ads); runs before the queue is delivered.
    virtual void Tick(Engine&) {}

private:
    struct Receiver {
        std::shared_ptr<Life> life;
        std::map<std::string, Operation> operations;
    };
    struct Message {
        std::string object, operation, argument;
    };

    void Deliver(const Message& m);

    std::string installedFolder_;
    std::map<std::string, Receiver> receivers_;
    std::mutex queueMutex_;  // guards queue_ only: Post may run on the host's thread
    std::vector<Message> queue_;
};

// Text from outside made safe for one log line: printable ASCII, at most 64 characters.
std::string HostLogText(const std::string& text);

}  // namespace hh
