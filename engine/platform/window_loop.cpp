#include "engine/platform/window_loop.h"

#include <SDL.h>
#include "engine/render/gl_api.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <thread>
#include <utility>

#include "engine/core/engine.h"
#include "engine/input/sdl_input.h"
#include "engine/render/app_focus.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_shader.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/render_window.h"

namespace hh {
namespace {

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

}  // namespace

SdlSession::SdlSession() {
    if (SDL_Init(SDL_INIT_EVENTS) != 0) throw WindowError(std::string("cannot start SDL: ") + SDL_GetError());
}

SdlSession::~SdlSession() { SDL_Quit(); }

std::string GlDriverName() {
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

WindowLoop::WindowLoop(RenderWindow& window, Engine& engine, GlRenderer& renderer, SdlInput& input,
                       WindowLoopSettings settings)
    : window_(window),
      engine_(engine),
      renderer_(renderer),
      input_(input),
      settings_(std::move(settings)),
      shotPath_(settings_.picturePath) {}

void WindowLoop::HandleEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        window_.HandleEvent(e);
        input_.HandleEvent(e);
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            if (e.key.keysym.sym == SDLK_F3) renderer_.ToggleStats();
            if (e.key.keysym.sym == SDLK_F12 && screenshotPath) {
                shotPath_ = screenshotPath();
                renderer_.RequestScreenshot(shotPath_);
            }
        }
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                input_.SetWindowSize(window_.Width(), window_.Height());
            renderer_.Invalidate();  // exposed, resized, restored: draw afresh
        }
    }
}

bool WindowLoop::Step() {
    if (over_) return false;
    idle_ = false;
    HandleEvents();
    AppFocus::Set(window_.HasFocus() && !window_.Minimised());
    if (window_.CloseRequested() || engine_.QuitRequested()) {
        over_ = true;
        return false;
    }
    const bool picture = PictureRun();
    if (window_.Minimised() && !picture) {
        // Nothing to show: sleep until something happens, and let no long gap reach
        // the game clock. (A browser stops a hidden page's frames by itself; a wait
        // there would hold its only thread.)
#if !defined(__EMSCRIPTEN__)
        SDL_WaitEventTimeout(nullptr, 250);
#endif
        last_ = Clock::now();
        idle_ = true;
        return true;
    }

    const auto frameStart = Clock::now();
    double dt = picture ? 1.0 / 60.0 : std::chrono::duration<double>(frameStart - last_).count();
    dt = std::clamp(dt, 0.0, 0.1);
    last_ = frameStart;
    if (picture) {
        renderer_.DrawNextFrame();
        if (frame_ == settings_.pictureFrames - 1) renderer_.RequestScreenshot(settings_.picturePath);
    }

    const double cpu0 = ThreadCpuMs();
    engine_.Step(dt);
    if (afterStep) afterStep(engine_);
    window_.KeepAwake(engine_.ScreenKeptAwake());
    renderer_.Stats().frameCpuMs = ThreadCpuMs() - cpu0;
    frameCpuSum_ += renderer_.Stats().frameCpuMs;
    // An unchanged frame was not drawn; the picture on screen is still right.
    if (renderer_.FrameDrawn()) {
        window_.Swap();
        ++framesDrawn_;
        ++periodDrawn_;
    }
    ReportFrame();
    ++frame_;
    bool pictureOver = false;
    TakePictureResult(pictureOver);
    if (pictureOver) over_ = true;
    return !over_;
}

// Every five seconds: the frames drawn per second and the main thread's CPU a frame
// over that stretch; and once, how long the first frame took to come.
void WindowLoop::ReportFrame() {
    if (!settings_.reportTiming) return;
    periodCpu_ += renderer_.Stats().frameCpuMs;
    ++periodFrames_;
    const double span = std::chrono::duration<double>(Clock::now() - periodStart_).count();
    if (span >= 5.0) {
        std::fprintf(stderr, "hitchhaul: %.1f frames drawn a second, %.2f ms of main-thread CPU a frame, %d draws\n",
                     periodDrawn_ / span, periodCpu_ / std::max(1, periodFrames_), renderer_.Stats().drawCalls);
        periodStart_ = Clock::now();
        periodDrawn_ = periodFrames_ = 0;
        periodCpu_ = 0.0;
    }
    if (!firstFrameReported_) {
        firstFrameReported_ = true;
        std::fprintf(stderr, "hitchhaul: first frame %.1f ms after start\n",
                     std::chrono::duration<double, std::milli>(Clock::now() - settings_.processStart).count());
        const GlShader::BuildCounts built = GlShader::Counts();
        std::fprintf(stderr, "hitchhaul: %d programs compiled, %d from the cache, %.1f ms building them\n",
                     built.compiled, built.fromCache, built.ms);
    }
    // The next few frames drawn in the first seconds: when a screen that opens in
    // steps (a title card, then what it covered) has settled.
    if (renderer_.FrameDrawn() && framesDrawn_ >= 2 && framesDrawn_ <= 4) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - settings_.processStart).count();
        if (ms < 3000.0) std::fprintf(stderr, "hitchhaul: frame %d drawn %.1f ms after start\n", framesDrawn_, ms);
    }
}

void WindowLoop::TakePictureResult(bool& over) {
    bool ok = false;
    std::string error;
    if (!renderer_.TakeScreenshotResult(ok, error)) return;
    if (ok) std::fprintf(stderr, "hitchhaul: picture saved: %s\n", shotPath_.c_str());
    else std::fprintf(stderr, "hitchhaul: picture not saved: %s\n", error.c_str());
    if (PictureRun()) {
        exitCode_ = ok ? 0 : 1;
        over = true;
    }
}

WindowLoop::Clock::duration WindowLoop::WaitBeforeNextFrame() {
    if (PictureRun() || idle_ || over_) return Clock::duration::zero();
    // Vsync normally holds the rate; where it does not (no vsync, some virtual
    // displays) the cap keeps the game from taking more than it needs: --max-fps, else
    // the frame cap setting, or less where the frame asks for less (a panel hiding most
    // of the window). A frame that drew nothing (a still menu, a paused game)
    // waits a 30th of a second at least: the next press still shows within two frames
    // of 60, and an idle screen costs half the wake-ups.
    int cap = settings_.maxFps > 0 ? settings_.maxFps : GraphicsQuality::FrameCap();
    if (const int limit = renderer_.FrameRateLimit(); limit > 0) cap = cap > 0 ? std::min(cap, limit) : limit;
    if (!renderer_.FrameDrawn()) cap = cap > 0 ? std::min(cap, 30) : 30;
    return pacer_.WaitAfterFrame(Clock::now(), cap);
}

int WindowLoop::Run() {
    while (Step()) {
        const Clock::duration wait = WaitBeforeNextFrame();
        if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
    }
    if (settings_.reportTiming && frame_ > 0)
        std::fprintf(stderr, "hitchhaul: %d frames (%d drawn), %.2f ms of main-thread CPU a frame (swap excluded)\n",
                     frame_, framesDrawn_, frameCpuSum_ / frame_);
    return exitCode_;
}

}  // namespace hh
