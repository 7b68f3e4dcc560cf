#pragma once
// Command-line options of the game program (app/command_line.cpp fills them in).

#include <string>

namespace hh {

struct AppOptions {
    bool headless = false;       // no window, no sound device
    bool demo = false;           // headless demo: progress start, mission 0, print what exists
    bool autopilot = false;      // the autopilot plays missions (headless, or in the window)
    bool allMissions = false;    // with --autopilot: missions 0-14 in one scene
    int mission = 0;             // --mission N
    bool missionGiven = false;
    int buyTruck = 0;            // --buy N (headless garage): truck number 1-6 to buy; 0 none
    int selectTruck = 0;         // --select N (headless garage): truck number 1-6 to select; 0 none
    std::string dataDir;         // --data-dir DIR (progress and settings); empty: the XDG folders
    std::string assetsDir;       // --assets DIR; empty: the built-in asset location
    bool fullscreen = false;
    bool windowed = false;       // --windowed: a window even where fullscreen is remembered
    int width = 1280;            // --size WxH
    int height = 720;
    bool sizeGiven = false;
    int maxFps = 0;              // --max-fps N: cap where vsync does not hold; 0: the quality preset's
    std::string quality;         // --quality low|medium|high; empty: the remembered or default preset
    std::string screenshot;      // --screenshot FILE: render --frames N frames, save, exit
    int frames = 60;
    std::string scene = "MainMenu";  // --scene NAME; --mission alone means "GamePlay"
    bool sceneGiven = false;
    std::string font;            // --font FILE
    bool mute = false;
    bool simulateAds = false;    // the desktop host answers rewarded videos
    bool version = false;        // --version
    bool verbose = false;        // --verbose: the developers' log lines on stderr too
};

// The windowed game (app/windowed_run.cpp). Returns the process exit code.
int RunWindowed(const AppOptions& options);

}  // namespace hh
