#pragma once
// The game's behaviours inside the vehicle kit, installed into the kit's hooks once at
// start-up:
//   1. a vehicle controller enabled during gameplay takes the player's controls (and,
//      with touch controls on, the on-screen controls drive it); the garage's display
//      trucks, enabled while isGamePlay is clear, stay as their template has them;
//   2./3. the follow camera's trailer views follow GameManager's isTrailerAttach;
//   4. the detach control uncouples the trailer through the scene's TrailerConnector.

namespace hh {

class Engine;
class VehicleController;

void InstallGameKitBehaviours(Engine& engine);

// Rule 1, as installed in VehicleKitHooks::onEnabled.
void TakePlayerControlIfPlaying(VehicleController& controller);
// Rule 4, as installed in VehicleKitHooks::onDetach.
void DetachSceneTrailer();

}  // namespace hh
