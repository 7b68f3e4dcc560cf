// The game program in a browser page. The page (web/index.html) turns its address's
// query into command-line options (index.html?autopilot=0 gives --autopilot
// --mission 0), mounts the player's data folder and takes the page's lock on it (a
// second tab is refused there), then starts this. The game's data files come packed
// with the program under /share/hitchhaul.

#include <cstdio>
#include <exception>
#include <string>

#include "app/app_options.h"
#include "app/command_line.h"
#include "engine/core/asset_dir.h"

namespace {

constexpr const char* kPageAssets = "/share/hitchhaul";
constexpr const char* kPageDataDir = "/data";  // where the page mounts the player's storage

}  // namespace

int main(int argc, char** argv) {
    const hh::CommandLine line = hh::ParseCommandLine(argc, argv);
    if (hh::PrintIfExiting(line)) return line.exitCode;
    hh::AppOptions options = line.options;
    if (options.version) {
        std::puts("hitchhaul " HH_VERSION);
        return 0;
    }
    if (options.dataDir.empty()) options.dataDir = kPageDataDir;
    try {
        hh::SetAssetDirOverride(options.assetsDir.empty() ? kPageAssets : options.assetsDir);
        hh::AssetDir();
        return hh::RunWindowed(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hitchhaul: %s\n", e.what());
        return 1;
    }
}
