#include "engine/render/render_window.h"

#include <SDL.h>
#include "engine/render/gl_api.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hh {
namespace {

// The window icon, drawn in code: a red cab and a blue trailer on a round yellow
// badge, 32 x 32.
SDL_Surface* MakeIcon() {
    constexpr int n = 32;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* px = static_cast<uint32_t*>(s->pixels);
    auto rgba = [&](int r, int g, int b, int a) { return SDL_MapRGBA(s->format, Uint8(r), Uint8(g), Uint8(b), Uint8(a)); };
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float dx = x - 15.5f, dy = y - 15.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            uint32_t c = rgba(0, 0, 0, 0);
            if (d < 15.5f) c = rgba(255, 196, 40, 255);
            if (d < 15.5f && d > 14.0f) c = rgba(200, 120, 20, 255);
            if (y >= 11 && y <= 20 && x >= 4 && x <= 18) c = rgba(40, 110, 220, 255);   // trailer
            if (y >= 9 && y <= 20 && x >= 19 && x <= 27) c = rgba(220, 40, 40, 255);    // cab
            if (y >= 11 && y <= 14 && x >= 23 && x <= 26) c = rgba(180, 230, 255, 255); // window
            for (int wx : {8, 15, 24}) {
                const float wdx = x - wx, wdy = y - 21.5f;
                if (wdx * wdx + wdy * wdy < 6.5f) c = rgba(30, 30, 30, 255);
            }
            px[y * (s->pitch / 4) + x] = c;
        }
    }
    return s;
}

// A remembered position is used only while its title bar is still on a display: a
// monitor unplugged since the last run must not leave the window out of sight.
bool OnSomeDisplay(const WindowSettings& s) {
    if (s.x < 0 && s.y < 0) return false;
    const SDL_Rect title{s.x, s.y, std::max(1, s.width), 32};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        SDL_Rect overlap;
        if (SDL_GetDisplayUsableBounds(i, &bounds) == 0 && SDL_IntersectRect(&title, &bounds, &overlap) &&
            overlap.w >= 64)
            return true;
    }
    return false;
}

}  // namespace

RenderWindow::RenderWindow(const WindowSettings& settings) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // The screen may sleep as usual until the game asks to keep it awake (KeepAwake).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError(std::string("cannot start the video system: ") + SDL_GetError());
    // With no display SDL falls back to a driver that draws nowhere: the game would run
    // unseen for ever. Only a player who names such a driver gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    const bool drawsNowhere = !driver || SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0;
    if (drawsNowhere && !(chosen && driver && SDL_strcasestr(chosen, driver))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("no display: no video driver here can show a window (DISPLAY and WAYLAND_DISPLAY "
                          "are unset or unusable); start the game from a desktop session, or use --headless");
    }
    // OpenGL 3.3 core; in the browser, OpenGL ES 3.0 (WebGL 2).
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gl::kEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gl::kEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // No depth buffer: the renderer draws the scene off the window with one of its own
    // and puts only the finished picture and the interface here. A window without
    // depth lets a software rasteriser draw flat rectangles (the interface, the picture)
    // by its fast path.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!settings.visible) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(settings.title.c_str(), OnSomeDisplay(settings) ? settings.x : SDL_WINDOWPOS_CENTERED,
                               OnSomeDisplay(settings) ? settings.y : SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, flags);
    if (!window_) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot open a window: " + why);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot create an OpenGL 3.3 core context: " + why);
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (gl::ContextVersion() < (gl::kEs ? 30 : 33)) {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError(gl::kEs ? "WebGL 2 is not available in this browser"
                                  : "OpenGL 3.3 is not available on this display");
    }
    if (settings.vsync) {
        // Adaptive vsync first; plain vsync where it is refused.
        vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    if (SDL_Surface* icon = MakeIcon()) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    RefreshSize();
}

RenderWindow::~RenderWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void RenderWindow::RefreshSize() {
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
}

bool RenderWindow::HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        closeRequested_ = true;
        return true;
    }
    if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(window_)) return false;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; RefreshSize(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: RefreshSize(); break;
        default: break;
    }
    return true;
}

void RenderWindow::Swap() { SDL_GL_SwapWindow(window_); }

void RenderWindow::KeepAwake(bool on) {
    if (on == keptAwake_) return;
    keptAwake_ = on;
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

bool RenderWindow::Fullscreen() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void RenderWindow::Position(int& x, int& y) const { SDL_GetWindowPosition(window_, &x, &y); }

void RenderWindow::SetFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    RefreshSize();
}

}  // namespace hh
