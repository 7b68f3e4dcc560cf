#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (through
// libepoxy), its icon, vsync and full-screen choice. Events are not read here; the
// frame loop polls them and hands window events to HandleEvent.

#include <stdexcept>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace hh {

struct WindowSettings {
    std::string title = "Hitch & Haul";
    int width = 1280;  // window points (the drawable may have more pixels on high-DPI)
    int height = 720;
    bool fullscreen = false;  // desktop full screen
    int x = -1;               // screen position of the top-left corner; -1: centred
    int y = -1;
    bool vsync = true;
    bool resizable = true;
    bool visible = true;
};

class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RenderWindow {
public:
    // Opens the window and makes its GL context current. Throws WindowError with SDL's
    // reason when no window or no OpenGL 3.3 context can be had, and with "no display: ..."
    // when the only video driver left draws nowhere (offscreen, dummy) and
    // SDL_VIDEODRIVER did not ask for it.
    explicit RenderWindow(const WindowSettings& settings);
    ~RenderWindow();
    RenderWindow(const RenderWindow&) = delete;
    RenderWindow& operator=(const RenderWindow&) = delete;

    // Window events (resize, minimise, focus, close); returns true when it was one.
    bool HandleEvent(const SDL_Event& e);
    void Swap();

    int DrawableWidth() const { return drawableW_; }
    int DrawableHeight() const { return drawableH_; }
    int Width() const { return windowW_; }  // window points
    int Height() const { return windowH_; }
    float PixelRatio() const { return windowW_ > 0 ? float(drawableW_) / float(windowW_) : 1.0f; }
    bool Minimised() const { return minimised_; }
    bool HasFocus() const { return focused_; }
    bool CloseRequested() const { return closeRequested_; }
    bool VsyncActive() const { return vsync_; }
    void SetFullscreen(bool on);
    // Keeps the display from dimming and sleeping (the screen saver off) or lets it
    // sleep again; calls SDL only when the wish changes.
    void KeepAwake(bool on);
    bool KeptAwake() const { return keptAwake_; }
    bool Fullscreen() const;
    // Screen position of the window's top-left corner.
    void Position(int& x, int& y) const;
    SDL_Window* Native() const { return window_; }

private:
    void RefreshSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int drawableW_ = 0, drawableH_ = 0, windowW_ = 0, windowH_ = 0;
    bool minimised_ = false;
    bool focused_ = true;
    bool closeRequested_ = false;
    bool vsync_ = false;
    bool keptAwake_ = false;
};

}  // namespace hh
