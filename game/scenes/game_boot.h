#pragma once
// Puts the game together on an engine: the progress store, the interface texts, the
// host bridge, input, physics and sound systems, the templates, the kit behaviours the
// game adds, and the scenes. Windowed and headless runs boot the same way; only the
// devices differ.

#include <string>

namespace hh {

class Engine;

struct BootOptions {
    std::string dataDir;       // empty: the default place for progress
    bool headless = true;      // headless input and silent sound; no devices touched
    bool mute = false;         // silent sound even with devices
    bool simulateAds = false;  // the desktop host grants rewarded videos
    bool openStore = true;     // false: keep the process-wide store as it is (tests)
};

// Throws on bad data files (the message names the file, the entry and the field).
void BootGame(Engine& engine, const BootOptions& options);

}  // namespace hh
