/*
 * Points the localisation loader at the "lang" folder among the game's assets.
 */
#include "game/state/game_texts.h"

#include "engine/core/asset_dir.h"
#include "engine/store/localization.h"

namespace hh {

std::string GameTextDir() { return AssetPath("lang"); }

void LoadGameTexts(Localization& localization) { localization.LoadTables(GameTextDir()); }

}  // namespace hh
