/*
 * Builds the one shared state object on the first Instance call.
 */
#include "game/state/game_manager.h"

namespace hh {

GameManager& GameManager::Instance() {
    static GameManager instance;
    return instance;
}

void GameManager::ResetForTests() { Instance() = GameManager(); }

}  // namespace hh
