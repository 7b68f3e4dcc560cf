/*
 * Turns the command line's request and the saved settings into the window to open, and writes the
 * window's state back under the same keys for the next run. Both directions use the same size
 * limits, so a size that gets stored is also accepted when read.
 */
#include "game/scenes/window_memory.h"

#include "engine/store/user_settings.h"

namespace hh {

namespace {
constexpr int kMinWidth = 320, kMinHeight = 240, kMaxSide = 16384;
}

WindowSettings RememberedWindow(const WindowRequest& request, const UserSettings& settings) {
    WindowSettings ws;
    ws.width = request.width;
    ws.height = request.height;
    if (!request.sizeGiven) {
        const auto w = settings.GetInt("window.width");
        const auto h = settings.GetInt("window.height");
        // A damaged or hand-edited size is ignored as a pair, never half-applied.
        if (w && h && *w >= kMinWidth && *h >= kMinHeight && *w <= kMaxSide && *h <= kMaxSide) {
            ws.width = *w;
            ws.height = *h;
        }
        // A size given on the command line skips the remembered place too. Zero is a valid
        // coordinate, negative ones are ignored.
        const auto x = settings.GetInt("window.x");
        const auto y = settings.GetInt("window.y");
        if (x && y && *x >= 0 && *y >= 0 && *x <= kMaxSide && *y <= kMaxSide) {
            ws.x = *x;
            ws.y = *y;
        }
    }
    // Fullscreen wins if both flags are set; a missing key counts as 0.
    if (request.fullscreen)
        ws.fullscreen = true;
    else if (request.windowed)
        ws.fullscreen = false;
    else
        ws.fullscreen = settings.GetInt("window.fullscreen").value_or(0) == 1;
    return ws;
}

void RememberWindow(bool fullscreen, int x, int y, int width, int height, UserSettings& settings) {
    settings.SetInt("window.fullscreen", fullscreen ? 1 : 0);
    if (fullscreen) return;
    if (width >= kMinWidth && height >= kMinHeight && width <= kMaxSide && height <= kMaxSide) {
        settings.SetInt("window.width", width);
        settings.SetInt("window.height", height);
    }
    if (x >= 0 && y >= 0) {
        settings.SetInt("window.x", x);
        settings.SetInt("window.y", y);
    }
}

}  // namespace hh
