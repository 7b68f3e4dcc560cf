/*
 * Picks the goal afresh on each call from the GameManager flags and the active mission's trailer
 * list, storing nothing. The done flag is tested first, so it wins even while a trailer still
 * counts as attached.
 */
#include "game/gameplay/next_goal.h"

#include "engine/core/game_object.h"
#include "game/gameplay/game_handler.h"
#include "game/gameplay/mission_handler.h"
#include "game/state/game_manager.h"

namespace hh {

std::optional<glm::vec3> NextGoal(const GameObject* zone, const GameHandler& handler, const glm::vec3& from) {
    const GameManager& gm = GameManager::Instance();
    if (gm.isMissionDone) return std::nullopt;
    if (gm.isTrailerAttach) return zone ? std::optional<glm::vec3>(zone->Position()) : std::nullopt;
    const MissionHandler* mission = handler.missionHandler.get();
    if (!mission) return std::nullopt;
    std::optional<glm::vec3> best;
    for (const Handle<GameObject>& t : mission->trailers) {
        const GameObject* go = t.get();
        // Destroyed trailers read as null, and one with a parent is not standing free.
        if (!go || go->Parent() || !go->ActiveInHierarchy()) continue;
        if (!best || glm::distance(go->Position(), from) < glm::distance(*best, from)) best = go->Position();
    }
    return best;
}

}  // namespace hh
