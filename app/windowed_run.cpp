// The windowed game: wires the window, the GL renderer, SDL input and the game's boot
// together and hands them to the engine's window loop (engine/platform/window_loop.h),
// which runs the frames.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "app/app_options.h"
#include "app/game_window.h"
#include "engine/core/engine.h"
#include "engine/input/sdl_input.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/window_loop.h"
#include "engine/render/font_locator.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/render_window.h"
#include "engine/store/progress_store.h"
#include "engine/store/user_settings.h"
#include "game/autopilot/autopilot_spectator.h"
#include "game/menu/title_card.h"
#include "game/scenes/game_boot.h"
#include "game/scenes/window_memory.h"
#include "game/scenes/world_models.h"
#include "game/state/game_manager.h"
#include "game/state/graphics_setting.h"

namespace hh {
namespace {

using Clock = std::chrono::steady_clock;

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
    const SdlSession sdl;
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
        BootWindowedGame(engine, options);
        stage("game booted");

        GlRenderer& renderer = engine.AddSystem<GlRenderer>(window, font);
        stage("renderer ready");
        const std::string driver = GlDriverName();
        const std::string scene = PrepareWindowedGame(engine, renderer, options, driver);
        if (reportTiming)
            std::fprintf(stderr, "hitchhaul: graphics quality %s%s on %s, frame cap %d\n",
                         graphics_setting::AutoJudging() ? "auto from " : "", PresetName(graphics_setting::Get()),
                         driver.empty() ? "?" : driver.c_str(), graphics_setting::FrameCap());
        // A cold start's first frame: the title card, while the showroom's programs build.
        if (scene == "MainMenu") TitleCard::ShowBeforeTheFirstMenu();
        engine.LoadScene(scene);
        stage("scene built");

        WindowLoopSettings loopSettings;
        loopSettings.maxFps = options.maxFps;
        loopSettings.picturePath = options.screenshot;
        loopSettings.pictureFrames = options.frames;
        loopSettings.reportTiming = reportTiming;
        loopSettings.processStart = processStart;
        WindowLoop loop(window, engine, renderer, input, loopSettings);
        loop.screenshotPath = [&options] { return ScreenshotPath(options); };
        std::optional<AutopilotSpectator> spectator;
        if (options.autopilot) {
            spectator.emplace();
            loop.afterStep = [&spectator](Engine& e) { spectator->Tick(e); };
        }
        rc = loop.Run();
        if (!loop.PictureRun()) {
            int x = -1, y = -1;
            window.Position(x, y);
            RememberWindow(window.Fullscreen(), x, y, window.Width(), window.Height(), UserSettings::Current());
        }
    }
    return rc;
}

}  // namespace hh
