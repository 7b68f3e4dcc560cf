#pragma once
// The bridge to the application that hosts the game (the Android activity on a phone):
// calls into the host by method name, and messages from the host addressed to an
// object by name.
//
// Messages may arrive on any thread (Android calls in from its UI thread); they wait
// in a locked queue and are delivered on the main thread in BeginFrame, frame step 1.
// Only receivers registered by name and operations they declared are accepted; any
// other message is dropped with a debug log line.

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

    // Calls the host's method `methodName` with no arguments and returns at once.
    virtual void Call(const std::string& methodName) = 0;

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

    std::map<std::string, Receiver> receivers_;
    std::mutex queueMutex_;  // guards queue_ only: Post may run on the host's thread
    std::vector<Message> queue_;
};

// Text from outside made safe for one log line: printable ASCII, at most 64 characters.
std::string HostLogText(const std::string& text);

}  // namespace hh
