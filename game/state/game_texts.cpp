#include "game/state/game_texts.h"

#include "engine/store/localization.h"

namespace hh {

const char* GameTextDir() { return HH_ASSET_DIR "/lang"; }

void LoadGameTexts(Localization& localization) { localization.LoadTables(GameTextDir()); }

}  // namespace hh
