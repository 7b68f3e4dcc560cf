/*
 * The hook adds a TrailerConnector only where the connector has none, so running it again on one
 * object adds nothing.
 */
#include "game/gameplay/gameplay_hooks.h"

#include "engine/core/game_object.h"
#include "game/gameplay/trailer_connector.h"
#include "game/scenes/rig_templates.h"

namespace hh {

void InstallGameplayHooks() {
    onConnectorBuilt = [](GameObject& connector) {
        if (!connector.GetComponent<TrailerConnector>()) connector.AddComponent<TrailerConnector>();
    };
}

}  // namespace hh
