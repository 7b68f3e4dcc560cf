#pragma once
// What a game in a window sets up once its renderer is there, the same for the desktop's
// window and a browser page: the graphics setting for this driver (a --quality on the
// command line wins and is remembered, as a choice in the settings panel), interpolated
// poses for the bodies, the showcase scene; then the scene to open, with the mission
// board set for it.

#include <string>

#include "app/app_options.h"

namespace hh {

class Engine;
class GlRenderer;

// Boots the game's rooms into `engine` for a window (sound unless muted, the data
// folder of the options, simulated ads where asked).
void BootWindowedGame(Engine& engine, const AppOptions& options);

// Returns the name of the scene to load (the showcase, with a line on stderr, when the
// options name none the engine has). `driver` is the GL driver's name.
std::string PrepareWindowedGame(Engine& engine, GlRenderer& renderer, const AppOptions& options,
                                const std::string& driver);

}  // namespace hh
