#pragma once
// Extension points of the vehicle kit that the game fills in (game/gameplay's kit
// behaviours). One set per engine (a play session), so a fresh engine starts with none;
// an empty hook is skipped.

#include <functional>

namespace hh {

class Engine;
class VehicleController;

struct VehicleKitHooks {
    // Called from VehicleController::OnEnable, every time a controller is enabled;
    // decides acceptsPlayerInput and registers with the on-screen controls.
    std::function<void(VehicleController&)> onEnabled;
    // Whether a trailer is hitched to the player's truck; the follow camera picks its
    // trailer views by it. Empty: never hitched.
    std::function<bool()> isTrailerAttached;
    // The detach control of the on-screen controls (and its key and gamepad button).
    std::function<void()> onDetach;
    // Set while a panel the player must answer stands over the driving (a delivery's
    // result): the truck brakes and takes no pedals, so keys held on into the panel do
    // not drive it on into a wall behind it.
    bool controlsHeld = false;

    // The hooks of `engine`.
    static VehicleKitHooks& Of(Engine& engine);
};

}  // namespace hh
