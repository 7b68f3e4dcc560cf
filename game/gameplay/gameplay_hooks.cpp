/*
 * Looks for an existing TrailerConnector before adding one, so a repeated call adds no second.
 */
#include "game/gameplay/gameplay_hooks.h"

#include "engine/core/game_object.h"
#include "game/gameplay/trailer_connector.h"

namespace hh {

void FitTrailerConnector(GameObject& connector) {
    if (!connector.GetComponent<TrailerConnector>()) connector.AddComponent<TrailerConnector>();
}

}  // namespace hh
