/*
 * Carries named messages from the host to registered receivers, and pages from the game to the
 * platform. Post queues a message under the lock; BeginFrame lets the host add its own through
 * Tick, takes the whole queue and delivers it in order. The receiver table has no lock, so
 * registering and delivering belong on the main thread. OpenPage passes on only the address that
 * CheckedPageUrl returns.
 */
#include "engine/host/host_bridge.h"

#include "engine/core/debug_log.h"
#include "engine/host/page_address.h"

namespace hh {

std::string HostLogText(const std::string& text) {
    constexpr size_t kMax = 64;
    std::string out;
    for (char c : text) {
        // Tested before adding, so 64 characters pass unchanged and a 65th is replaced by "...".
        if (out.size() >= kMax) {
            out += "...";
            break;
        }
        out += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return out;
}

bool HostBridge::OpenPage(const std::string& page) {
    std::string why;
    const std::optional<std::string> url = CheckedPageUrl(page, installedFolder_, &why);
    if (!url) {
        DebugLog::Write("host: page refused ('" + HostLogText(page) + "'): " + why);
        return false;
    }
    if (!OpenUrl(*url)) {
        DebugLog::Write("host: could not open " + HostLogText(*url));
        return false;
    }
    return true;
}

void HostBridge::RegisterReceiver(const std::string& objectName, const Object& owner,
                                  std::map<std::string, Operation> operations) {
    // Replaces the whole operation map rather than merging. The shared life record lets Deliver
    // notice a dead owner that never unregistered.
    receivers_[objectName] = Receiver{owner.life(), std::move(operations)};
}

void HostBridge::UnregisterReceiver(const std::string& objectName) { receivers_.erase(objectName); }

bool HostBridge::HasReceiver(const std::string& objectName) const {
    auto it = receivers_.find(objectName);
    return it != receivers_.end() && it->second.life && it->second.life->alive;
}

void HostBridge::Post(const std::string& objectName, const std::string& operation,
                      const std::string& argument) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back({objectName, operation, argument});
}

void HostBridge::BeginFrame(Engine& engine) {
    Tick(engine);
    std::vector<Message> batch;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Swapping keeps the lock short; whatever an operation posts from here on waits for the
        // next frame.
        batch.swap(queue_);
    }
    // Operations run outside the lock: they may post again or call the host.
    for (const Message& m : batch) Deliver(m);
}

void HostBridge::Deliver(const Message& m) {
    auto it = receivers_.find(m.object);
    if (it == receivers_.end() || !it->second.life || !it->second.life->alive) {
        // A dead owner's entry is dropped at the first message that finds it.
        if (it != receivers_.end()) receivers_.erase(it);
        DebugLog::Write("host: no receiver '" + HostLogText(m.object) + "'; message '" +
                        HostLogText(m.operation) + "' ignored");
        return;
    }
    auto op = it->second.operations.find(m.operation);
    if (op == it->second.operations.end() || !op->second) {
        DebugLog::Write("host: '" + HostLogText(m.object) + "' has no operation '" +
                        HostLogText(m.operation) + "'; ignored");
        return;
    }
    Operation fn = op->second;  // the operation may re-register and replace the map
    fn(m.argument);
}

}  // namespace hh
