// The game program: parses the command line and runs the game in a window, or one of
// the headless modes (demo, autopilot, garage).

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "app/command_line.h"
#include "engine/core/asset_dir.h"
#include "engine/core/debug_log.h"
#include "engine/store/data_folder_lock.h"
#include "engine/store/progress_store.h"
#include "game/autopilot/autopilot_session.h"
#include "game/autopilot/headless_garage.h"

int main(int argc, char** argv) {
    const hh::CommandLine line = hh::ParseCommandLine(argc, argv);
    if (hh::PrintIfExiting(line)) return line.exitCode;
    const hh::AppOptions& options = line.options;
    if (options.verbose) hh::DebugLog::SetVerbose(true);
    if (options.version) {
        std::puts("hitchhaul " HH_VERSION);
        return 0;
    }
    // The window keeps progress in the default place unless told otherwise; the
    // headless modes touch a folder only when given one.
    const std::string dataDir =
        options.headless ? options.dataDir
                         : (options.dataDir.empty() ? hh::ProgressStore::DefaultDataDir() : options.dataDir);
    std::unique_ptr<hh::DataFolderLock> lock;
    if (!dataDir.empty()) {
        lock = std::make_unique<hh::DataFolderLock>(dataDir);
        if (const std::string refusal = lock->Refusal(); !refusal.empty()) {
            std::fprintf(stderr, "hitchhaul: %s\n", refusal.c_str());
            return 1;
        }
    }
    try {
        // The data folder is checked before anything opens, so a broken install says
        // what it looked for and where, and nothing else.
        hh::SetAssetDirOverride(options.assetsDir);
        hh::AssetDir();
        if (options.demo) return hh::RunDemo(options.dataDir);
        if (options.buyTruck || options.selectTruck)
            return hh::RunGarage(options.buyTruck, options.selectTruck, options.dataDir);
        if (options.autopilot && options.headless)
            return hh::RunAutopilot(options.allMissions ? -1 : options.mission, options.dataDir);
        return hh::RunWindowed(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hitchhaul: %s\n", e.what());
        return 1;
    }
}
