// The game program: parses the command line and runs the game in a window, or one of
// the headless modes (demo, autopilot, garage).

#include <cstdio>
#include <exception>

#include "app/app_options.h"
#include "app/command_line.h"
#include "engine/core/asset_dir.h"
#include "game/autopilot/autopilot_session.h"

int main(int argc, char** argv) {
    const hh::CommandLine line = hh::ParseCommandLine(argc, argv);
    if (line.exitNow) {
        std::fputs(line.out.c_str(), stdout);
        std::fputs(line.error.c_str(), stderr);
        return line.exitCode;
    }
    const hh::AppOptions& options = line.options;
    if (options.version) {
        std::puts("hitchhaul " HH_VERSION);
        return 0;
    }
    try {
        // The data folder is checked before anything opens, so a broken install says
        // what it looked for and where, and nothing else.
        hh::SetAssetDirOverride(options.assetsDir);
        hh::AssetDir();
        if (options.demo) return hh::RunDemo(options.dataDir);
        if (options.autopilot && options.headless) return hh::RunAutopilot(options.allMissions ? -1 : options.mission, options.dataDir);
        return hh::RunWindowed(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hitchhaul: %s\n", e.what());
        return 1;
    }
}
