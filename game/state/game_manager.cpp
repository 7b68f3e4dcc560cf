/*
 * Asks the current engine for its session's GameManager on each call.
 */
#include "game/state/game_manager.h"

#include "engine/core/engine.h"

namespace hh {

GameManager& GameManager::Instance() { return Engine::Current().Session<GameManager>(); }

}  // namespace hh
