/*
 * Points three hooks of the engine's vehicle kit at functions that read GameManager each time they
 * run, so a change to isGamePlay or isTrailerAttach takes effect without installing anything
 * again.
 */
#include "game/gameplay/game_kit_behaviours.h"

#include "engine/core/engine.h"
#include "game/gameplay/trailer_connector.h"
#include "game/state/game_manager.h"
#include "vehiclekit/kit_settings.h"
#include "vehiclekit/vehicle_controller.h"
#include "vehiclekit/vehicle_controls.h"
#include "vehiclekit/vehicle_kit_hooks.h"

namespace hh {

void TakePlayerControlIfPlaying(VehicleController& controller) {
    if (!GameManager::Instance().isGamePlay) return;
    controller.acceptsPlayerInput = true;
    if (KitSettings::Instance().touchControls) VehicleControls::Register(controller);
}

void DetachSceneTrailer() {
    // Without a current engine there is no scene to search, so the call does nothing, as when no
    // TrailerConnector is found.
    if (!Engine::HasCurrent()) return;
    if (TrailerConnector* hitch = Engine::Current().FindObjectOfType<TrailerConnector>()) hitch->DetachTrailer();
}

void InstallGameKitBehaviours(Engine& engine) {
    VehicleKitHooks& hooks = VehicleKitHooks::Of(engine);
    hooks.onEnabled = TakePlayerControlIfPlaying;
    hooks.isTrailerAttached = [] { return GameManager::Instance().isTrailerAttach; };
    hooks.onDetach = DetachSceneTrailer;
}

}  // namespace hh
