// The windowed game: an SDL window with the GL renderer, SDL input, and the frame loop.
//
// Each pass of the loop: poll SDL events (window, keys for F3 / F12, then the input
// back end), step the engine one frame (input, physics, updates, render), swap, and
// sleep off what is left of the frame when vsync does not hold the rate. While the
// window is minimised nothing is drawn and the loop waits on events, so a hidden game
// costs next to nothing.

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/app_options.h"
#include "app/frame_pacer.h"
#include "engine/core/engine.h"
#include "engine/input/sdl_input.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/app_focus.h"
#include "engine/render/font_locator.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_shader.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/render_window.h"
#include "engine/store/progress_store.h"
#include "engine/store/user_settings.h"
#include "game/autopilot/autopilot_spectator.h"
#include "game/scenes/game_boot.h"
#include "game/scenes/window_memory.h"
#include "game/scenes/world_models.h"
#include "game/state/game_manager.h"
#include "game/state/graphics_setting.h"

namespace hh {
namespace {

using Clock = std::chrono::steady_clock;

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

std::string ScreenshotPath(const AppOptions& options) {
    const std::string dir = options.dataDir.empty() ? ProgressStore::DefaultDataDir() : options.dataDir;
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char name[64];
    std::strftime(name, sizeof name, "hitchhaul-%Y%m%d-%H%M%S.png", &tm);
    return (std::filesystem::path(dir) / "screenshots" / name).string();
}

}  // namespace

int RunWindowed(const AppOptions& options) {
    const auto processStart = Clock::now();
    const bool reportTiming = std::getenv("HH_REPORT_TIMING") != nullptr;
    auto stage = [&](const char* what) {
        if (reportTiming)
            std::fprintf(stderr, "hitchhaul: %-14s %6.1f ms\n", what,
                         std::chrono::duration<double, std::milli>(Clock::now() - processStart).count());
    };
    FontFile font;
    try {
        font = FontLocator::Find(options.font);
        // Opened once here, so a broken font stops the game before any window opens.
        const GlyphAtlas probe(font, 16);
        if (!probe.HasGlyph(U'\u4E2D'))
            std::fprintf(stderr, "hitchhaul: font %s has no Chinese characters; Chinese texts will show boxes\n",
                         font.path.c_str());
    } catch (const FontError& e) {
        std::fprintf(stderr, "hitchhaul: %s\n", e.what());
        return 1;
    }

    stage("font found");
    // The window's X11 class and Wayland app id are the desktop entry's name, so docks and
    // task bars match the window to its entry and icon. SDL reads these from the
    // environment when its video starts; a value the user set stays.
    setenv("SDL_VIDEO_X11_WMCLASS", HH_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", HH_APP_ID, 0);
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "hitchhaul: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    int rc = 0;
    {
        UserSettings::Open(UserSettings::FolderFor(options.dataDir));
        WindowRequest request;
        request.fullscreen = options.fullscreen;
        request.windowed = options.windowed;
        request.sizeGiven = options.sizeGiven;
        request.width = options.width;
        request.height = options.height;
        RenderWindow window(RememberedWindow(request, UserSettings::Current()));
        stage("window open");

        Engine engine;
        // Added before the game's own systems so it is the Input the game finds.
        SdlInput& input = engine.AddSystem<SdlInput>();
        input.SetWindowSize(window.Width(), window.Height());
        BootOptions boot;
        boot.dataDir = options.dataDir;
        boot.headless = false;
        boot.mute = options.mute;
        boot.simulateAds = options.simulateAds;
        BootGame(engine, boot);
        stage("game booted");

        GlRenderer& renderer = engine.AddSystem<GlRenderer>(window, font);
        stage("renderer ready");
        // The remembered graphics preset (or the renderer's default); a --quality on the
        // command line is chosen as from the settings panel, and remembered.
        const char* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        graphics_setting::Restore(glRenderer ? glRenderer : "");
        if (const auto q = ParsePreset(options.quality)) graphics_setting::Set(*q);
        if (reportTiming)
            std::fprintf(stderr, "hitchhaul: graphics quality %s on %s\n", PresetName(graphics_setting::Get()),
                         glRenderer ? glRenderer : "?");
        renderer.SetPoseSource([](const GameObject& go, glm::vec3& p, glm::quat& r) {
            auto* rb = go.GetComponent<RigidBody>();
            if (!rb || rb->isKinematic || !rb->InWorld()) return false;
            p = rb->InterpolatedPosition();
            r = rb->InterpolatedRotation();
            return true;
        });
        if (!engine.HasScene(kShowcaseSceneName))
            engine.RegisterScene(kShowcaseSceneName, [](Scene& s) { BuildShowcaseScene(s); });

        std::string scene = options.scene;
        if (!engine.HasScene(scene)) {
            std::fprintf(stderr, "hitchhaul: no scene \"%s\"; showing \"%s\"\n", scene.c_str(),
                         kShowcaseSceneName);
            scene = kShowcaseSceneName;
        }
        if (options.missionGiven) GameManager::Instance().mission_no = options.mission;
        // Straight into a game, not through the menu: no how-to-play overlay.
        if (scene != "MainMenu") GameManager::Instance().isFromMainMenu = false;
        engine.LoadScene(scene);
        stage("scene built");

        std::optional<AutopilotSpectator> spectator;
        if (options.autopilot) spectator.emplace();

        const bool capture = !options.screenshot.empty();
        auto last = Clock::now();
        int frame = 0;
        double frameCpuSum = 0.0;
        int framesDrawn = 0;
        std::string shotPath = options.screenshot;  // the picture being taken
        bool firstFrameReported = false;
        FramePacer pacer;
        auto periodStart = Clock::now();
        int periodDrawn = 0, periodFrames = 0;
        double periodCpu = 0.0;
        while (true) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                window.HandleEvent(e);
                input.HandleEvent(e);
                if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                    if (e.key.keysym.sym == SDLK_F3) renderer.ToggleStats();
                    if (e.key.keysym.sym == SDLK_F12) {
                        shotPath = ScreenshotPath(options);
                        renderer.RequestScreenshot(shotPath);
                    }
                }
                if (e.type == SDL_WINDOWEVENT) {
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                        input.SetWindowSize(window.Width(), window.Height());
                    renderer.Invalidate();  // exposed, resized, restored: draw afresh
                }
            }
            AppFocus::Set(window.HasFocus() && !window.Minimised());
            if (window.CloseRequested() || engine.QuitRequested()) break;

            if (window.Minimised() && !capture) {
                // Nothing to show: sleep until something happens, and let no long gap
                // reach the game clock.
                SDL_WaitEventTimeout(nullptr, 250);
                last = Clock::now();
                continue;
            }

            const auto frameStart = Clock::now();
            // A picture run steps fixed frames, so it shows the same moment every time.
            double dt = capture ? 1.0 / 60.0 : std::chrono::duration<double>(frameStart - last).count();
            dt = std::clamp(dt, 0.0, 0.1);
            last = frameStart;
            if (capture) {
                // Every frame of a picture run is drawn, so its timing is a real one.
                renderer.DrawNextFrame();
                if (frame == options.frames - 1) renderer.RequestScreenshot(options.screenshot);
            }

            const double cpu0 = ThreadCpuMs();
            engine.Step(dt);
            if (spectator) spectator->Tick(engine);
            window.KeepAwake(engine.ScreenKeptAwake());
            renderer.Stats().frameCpuMs = ThreadCpuMs() - cpu0;
            frameCpuSum += renderer.Stats().frameCpuMs;
            // An unchanged frame was not drawn; the picture on screen is still right.
            if (renderer.FrameDrawn()) {
                window.Swap();
                ++framesDrawn;
                ++periodDrawn;
            }
            if (reportTiming) {
                // Every five seconds: the frames drawn per second and the main thread's
                // CPU a frame over that stretch.
                periodCpu += renderer.Stats().frameCpuMs;
                ++periodFrames;
                const double span = std::chrono::duration<double>(Clock::now() - periodStart).count();
                if (span >= 5.0) {
                    std::fprintf(stderr, "hitchhaul: %.1f frames drawn a second, %.2f ms of main-thread CPU a frame, %d draws\n",
                                 periodDrawn / span, periodCpu / std::max(1, periodFrames), renderer.Stats().drawCalls);
                    periodStart = Clock::now();
                    periodDrawn = periodFrames = 0;
                    periodCpu = 0.0;
                }
            }
            ++frame;
            if (!firstFrameReported) {
                firstFrameReported = true;
                if (reportTiming) {
                    std::fprintf(stderr, "hitchhaul: first frame %.1f ms after start\n",
                                 std::chrono::duration<double, std::milli>(Clock::now() - processStart).count());
                    const GlShader::BuildCounts built = GlShader::Counts();
                    std::fprintf(stderr, "hitchhaul: %d programs compiled, %d from the cache, %.1f ms building them\n",
                                 built.compiled, built.fromCache, built.ms);
                }
            }

            bool ok = false;
            std::string error;
            if (renderer.TakeScreenshotResult(ok, error)) {
                if (ok) std::fprintf(stderr, "hitchhaul: picture saved: %s\n", shotPath.c_str());
                else std::fprintf(stderr, "hitchhaul: picture not saved: %s\n", error.c_str());
                if (capture) {
                    rc = ok ? 0 : 1;
                    break;
                }
            }
            if (!capture) {
                // Vsync normally holds the rate; where it does not (no vsync, some
                // virtual displays) the cap keeps the game from taking more than it
                // needs: --max-fps, else the quality preset's. Without either, an idle
                // frame that drew nothing still waits a 60th of a second.
                int cap = options.maxFps > 0 ? options.maxFps : GraphicsQuality::Current().frameCap;
                if (cap <= 0 && !renderer.FrameDrawn()) cap = 60;
                const auto wait = pacer.WaitAfterFrame(Clock::now(), cap);
                if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
            }
        }
        if (!capture) {
            int x = -1, y = -1;
            window.Position(x, y);
            RememberWindow(window.Fullscreen(), x, y, window.Width(), window.Height(), UserSettings::Current());
        }
        if (reportTiming && frame > 0)
            std::fprintf(stderr, "hitchhaul: %d frames (%d drawn), %.2f ms of main-thread CPU a frame (swap excluded)\n",
                         frame, framesDrawn, frameCpuSum / frame);
    }
    SDL_Quit();
    return rc;
}

}  // namespace hh
