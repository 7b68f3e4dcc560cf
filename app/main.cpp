// The game program: parses the command line and runs the game in a window, or one of
// the headless modes (demo, autopilot).

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/app_options.h"
#include "engine/render/graphics_quality.h"
#include "game/autopilot/autopilot_session.h"

namespace {

const char* kUsage =
    "usage: hitchhaul [options]\n"
    "  --data-dir DIR        where progress is kept (default $XDG_DATA_HOME/hitchhaul)\n"
    "  --fullscreen          start in fullscreen\n"
    "  --size WxH            window size (default 1280x720)\n"
    "  --max-fps N           frame cap where vsync does not hold (default: the quality's)\n"
    "  --quality Q           graphics quality low, medium or high (remembered)\n"
    "  --mute                no sound\n"
    "  --font FILE           use this font for interface text\n"
    "  --simulate-ads        the desktop host grants rewarded videos after 2 s\n"
    "  --scene NAME          scene to show first (default MainMenu; GamePlay with --mission)\n"
    "  --mission N           mission to play (0-14)\n"
    "  --screenshot FILE     render --frames N frames, save a PNG, exit\n"
    "  --frames N            frames to render before the screenshot (default 60)\n"
    "  --autopilot           the autopilot plays --mission N in the window, for watching\n"
    "  --headless            no window and no sound device; with one of:\n"
    "      --demo            set up progress and mission 0 and print what exists\n"
    "      --autopilot       the autopilot plays --mission N, or --all missions\n";

bool ParseInt(const char* s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (!s[0] || *end || v < -1000000 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

// Returns 0 when parsed, else the exit code to stop with.
int Parse(int argc, char** argv, hh::AppOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "hitchhaul: %s needs %s\n", a.c_str(), what);
                return nullptr;
            }
            return argv[++i];
        };
        auto number = [&](int& out) {
            const char* v = value("a number");
            if (!v) return false;
            if (!ParseInt(v, out)) {
                std::fprintf(stderr, "hitchhaul: %s: not a number: %s\n", a.c_str(), v);
                return false;
            }
            return true;
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return -1;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--all") {
            o.allMissions = true;
        } else if (a == "--mission") {
            if (!number(o.mission)) return 2;
            o.missionGiven = true;
        } else if (a == "--data-dir") {
            const char* v = value("a directory");
            if (!v) return 2;
            o.dataDir = v;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--size") {
            const char* v = value("WxH");
            if (!v || std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 320 || o.height < 240 ||
                o.width > 16384 || o.height > 16384) {
                std::fprintf(stderr, "hitchhaul: --size wants WxH, at least 320x240\n");
                return 2;
            }
        } else if (a == "--max-fps") {
            if (!number(o.maxFps) || o.maxFps < 1) return 2;
        } else if (a == "--quality") {
            const char* v = value("low, medium or high");
            if (!v) return 2;
            if (!hh::ParsePreset(v)) {
                std::fprintf(stderr, "hitchhaul: --quality wants low, medium or high, not %s\n", v);
                return 2;
            }
            o.quality = v;
        } else if (a == "--screenshot") {
            const char* v = value("a file name");
            if (!v) return 2;
            o.screenshot = v;
        } else if (a == "--frames") {
            if (!number(o.frames) || o.frames < 1) return 2;
        } else if (a == "--scene") {
            const char* v = value("a scene name");
            if (!v) return 2;
            o.scene = v;
            o.sceneGiven = true;
        } else if (a == "--font") {
            const char* v = value("a font file");
            if (!v) return 2;
            o.font = v;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--simulate-ads") {
            o.simulateAds = true;
        } else {
            std::fprintf(stderr, "hitchhaul: unknown option %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (o.missionGiven && (o.mission < 0 || o.mission > 14)) {
        std::fprintf(stderr, "hitchhaul: --mission must be 0 to 14\n");
        return 2;
    }
    if (o.missionGiven && !o.sceneGiven) o.scene = "GamePlay";
    if (o.demo && !o.headless) o.headless = true;
    if (o.autopilot && !o.headless && o.allMissions) {
        std::fprintf(stderr, "hitchhaul: --all runs headless: add --headless\n");
        return 2;
    }
    if (o.headless && !o.demo && !o.autopilot) {
        std::fprintf(stderr, "hitchhaul: --headless needs --demo or --autopilot\n");
        return 2;
    }
    if (o.autopilot && !o.allMissions && !o.missionGiven) {
        std::fprintf(stderr, "hitchhaul: --autopilot needs --mission N or --all\n");
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    hh::AppOptions options;
    if (int rc = Parse(argc, argv, options)) return rc < 0 ? 0 : rc;
    try {
        if (options.demo) return hh::RunDemo(options.dataDir);
        if (options.autopilot && options.headless) return hh::RunAutopilot(options.allMissions ? -1 : options.mission, options.dataDir);
        return hh::RunWindowed(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hitchhaul: %s\n", e.what());
        return 1;
    }
}
