#pragma once
// Extension points of the vehicle kit that the game fills in (from game/services).
// Process-wide; an empty hook is skipped.

#include <functional>

namespace hh {

class VehicleController;

struct VehicleKitHooks {
    // Called from VehicleController::OnEnable, every time a controller is enabled;
    // decides acceptsPlayerInput and registers with the on-screen controls.
    static inline std::function<void(VehicleController&)> onEnabled;
    // Whether a trailer is hitched to the player's truck; the follow camera picks its
    // trailer views by it. Empty: never hitched.
    static inline std::function<bool()> isTrailerAttached;
    // The detach control of the on-screen controls (and its key and gamepad button).
    static inline std::function<void()> onDetach;
};

}  // namespace hh
