#pragma once
// The window as the player left it — size, place, fullscreen — remembered between runs
// in the user settings. What the command line asks for wins over what is remembered.

#include "engine/render/render_window.h"

namespace hh {

class UserSettings;

// What the command line said about the window; unset fields leave it to memory.
struct WindowRequest {
    bool fullscreen = false;  // --fullscreen
    bool windowed = false;    // --windowed
    bool sizeGiven = false;   // --size WxH
    int width = 1280;
    int height = 720;
};

WindowSettings RememberedWindow(const WindowRequest& request, const UserSettings& settings);

// Stores the window's state as it is now. A fullscreen window keeps the size and place
// it had as a window, so leaving fullscreen next time gives the old window back.
void RememberWindow(bool fullscreen, int x, int y, int width, int height, UserSettings& settings);

}  // namespace hh
