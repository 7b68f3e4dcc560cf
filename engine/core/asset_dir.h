#pragma once
// Where the game's data (missions, trucks, texts, sounds) is found at run time. Nothing
// of the source tree is compiled in, so a built game can be moved, installed or packaged.
//
// The folder is, in this order:
//   1. the one given with `--assets DIR` (`SetAssetDirOverride`);
//   2. $HITCHHAUL_ASSETS;
//   3. DataFromProgram() from the running program's folder (`../share/games/hitchhaul`
//      unless the build chose another layout): the installed layout, and the build
//      tree's too (the build links the same place below `build/` to the source assets).
// The first folder given decides: a wrong --assets is an error, not a reason to look
// elsewhere. A folder that lacks one of the files the game cannot start without is
// reported with everything it looked for.

#include <stdexcept>
#include <string>
#include <vector>

namespace hh {

class AssetDirError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Files (relative to the folder) whose absence means the folder is not the game's data.
const std::vector<std::string>& RequiredAssetFiles();

// Fixes the folder for the rest of the process (empty: forget any override).
void SetAssetDirOverride(const std::string& dir);

// The data folder, found on first use. Throws AssetDirError naming every place tried
// and what was missing there.
const std::string& AssetDir();

// AssetDir() + "/" + relative.
std::string AssetPath(const std::string& relative);

// The data folder's path from the program's folder, as the build's install layout has it.
const std::string& DataFromProgram();

// The lookup itself, for tests: `override` and `environment` may be empty; `exe` is the
// running program's path; `fromProgram` is the path from its folder to the data.
std::string FindAssetDir(const std::string& override, const std::string& environment, const std::string& exe,
                         const std::string& fromProgram = DataFromProgram());

}  // namespace hh
