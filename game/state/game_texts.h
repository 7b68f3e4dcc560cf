#pragma once
// Loads the game's interface texts (assets/lang/<language>.json) into a localisation
// facility. Bad tables throw LocalizationError naming the file and the entry.

#include <string>

namespace hh {

class Localization;

void LoadGameTexts(Localization& localization);
std::string GameTextDir();  // the folder of the shipped tables

}  // namespace hh
