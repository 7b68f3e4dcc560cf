/*
 * Keeps one process-wide focus flag and a table of numbered listeners. Set stores the new flag
 * before calling anyone, so HasFocus already agrees inside a callback.
 */
#include "engine/render/app_focus.h"

#include <map>

namespace hh {
namespace {

struct State {
    bool focused = true;
    int nextId = 1;
    std::map<int, AppFocus::Listener> listeners;
};

State& Get() {
    static State s;
    return s;
}

}  // namespace

bool AppFocus::HasFocus() { return Get().focused; }

void AppFocus::Set(bool focused) {
    State& s = Get();
    if (s.focused == focused) return;
    s.focused = focused;
    // A copy: a listener may add or remove listeners.
    const auto listeners = s.listeners;
    // Runs in id order, oldest first; a listener removed by an earlier one still gets this call.
    for (const auto& [id, fn] : listeners)
        if (fn) fn(focused);
}

int AppFocus::AddListener(Listener listener) {
    State& s = Get();
    const int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void AppFocus::RemoveListener(int id) { Get().listeners.erase(id); }

}  // namespace hh
