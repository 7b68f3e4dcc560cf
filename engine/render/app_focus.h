#pragma once
// Whether the game's window has the player's attention. The windowed frame loop sets
// it from the window's focus and minimise events; headless runs always read true.
// Game code reads HasFocus() or subscribes to changes (to pause, mute, save).

#include <functional>

namespace hh {

class AppFocus {
public:
    using Listener = std::function<void(bool focused)>;

    static bool HasFocus();
    // Calls the listeners when the state changes.
    static void Set(bool focused);
    static int AddListener(Listener listener);  // returns an id for RemoveListener
    static void RemoveListener(int id);
};

}  // namespace hh
