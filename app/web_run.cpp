// The game in a browser page: the same window, renderer, input, game and window loop
// (engine/platform/window_loop.h) as on the desktop, with the frames handed out by the
// browser (requestAnimationFrame) instead of a loop of the program's own. RunWindowed
// sets everything up, registers the frame callback and returns; each call of the
// callback is one step of the window loop, and the browser shows the picture when the
// call returns.
//
// With --autopilot the page plays the missions itself, one after another, and logs
// each delivery to the browser's console as the headless runs print it
// ("delivered mission=0 reward=1000 time=01:42").
//
// The page can see what the player sees (Module.shown: the screen, the balance the
// garage shows, the speed the driving read-out shows), and with ?timing the window
// loop's frame figures come to the console every five seconds.

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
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
#include "engine/ui/text.h"
#include "engine/store/user_settings.h"
#include "game/autopilot/autopilot_session.h"
#include "game/autopilot/autopilot_spectator.h"
#include "game/gameplay/driving_hud.h"
#include "game/gameplay/game_handler.h"
#include "game/menu/main_menu.h"
#include "game/scenes/game_boot.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/world_models.h"
#include "game/state/game_manager.h"
#include "game/state/graphics_setting.h"

namespace hh {
namespace {

using Clock = std::chrono::steady_clock;

bool Shown(const Handle<GameObject>& go) { return go && go->ActiveInHierarchy(); }

// Logs what the autopilot achieves in the page, one line per mission's end.
class MissionLog {
public:
    void Tick(Engine& engine) {
        if (engine.ActiveSceneName() != kGamePlaySceneName) {
            handler_ = {};
            return;
        }
        if (!handler_) {
            handler_ = Handle<GameHandler>(engine.FindObjectOfType<GameHandler>());
            mission_ = GameManager::Instance().mission_no;
        }
        GameHandler* h = handler_.get();
        if (!h) return;
        const GameManager& gm = GameManager::Instance();
        const bool completed = Shown(h->missionCompleteDialog);
        const bool failed = Shown(h->missionFailedDialog);
        // A delivery opens the next mission in the same step that shows the panel:
        // the mission played is the one of the frame before.
        if (completed && !wasCompleted_) {
            AutopilotEvent e;
            e.kind = AutopilotEvent::Kind::Delivered;
            e.mission = mission_;
            e.reward = gm.mission_reward;
            e.time = gm.end_mission_time;
            std::printf("%s\n", e.Line().c_str());
        }
        if (failed && !wasFailed_) std::printf("failed mission=%d\n", mission_);
        wasCompleted_ = completed;
        wasFailed_ = failed;
        if (!completed && !failed) mission_ = gm.mission_no;
    }

private:
    Handle<GameHandler> handler_;
    bool wasCompleted_ = false, wasFailed_ = false;
    int mission_ = 0;
};

// What the player sees, for the page (Module.shown), written when it changes: the
// screen ("menu", "garage", "levels", "driving" or "other"), the balance the garage's
// read-out holds and the speed the driving read-out holds (-1 where none is shown).
class PageView {
public:
    void Tick(Engine& engine) {
        int screen = 4, balance = -1, speed = -1;
        if (engine.ActiveSceneName() == kGamePlaySceneName) {
            if (!hud_) hud_ = Handle<DrivingHud>(engine.FindObjectOfType<DrivingHud>());
            screen = 3;
            if (const DrivingHud* h = hud_.get()) speed = Number(h->SpeedShown());
        } else {
            hud_ = {};
            if (!menu_) menu_ = Handle<MainMenu>(engine.FindObjectOfType<MainMenu>());
            if (const MainMenu* m = menu_.get()) {
                screen = Shown(m->level_selection) ? 2 : Shown(m->bus_selection) ? 1 : 0;
                if (const Text* t = m->earning_text.get()) balance = Number(t->text);
            }
        }
        if (screen == screen_ && balance == balance_ && speed == speed_) return;
        screen_ = screen;
        balance_ = balance;
        speed_ = speed;
        // (the page's script names its arguments $0, $1, ...; a comma of its own would
        // split the macro's arguments)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
        EM_ASM({
            const shown = {};
            shown.screen = "menu garage levels driving other".split(" ")[$0];
            shown.balance = $1;
            shown.speed = $2;
            Module["shown"] = shown;
        }, screen, balance, speed);
#pragma clang diagnostic pop
    }

private:
    static int Number(const std::string& text) {
        if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) {
                return c >= '0' && c <= '9';
            }))
            return -1;
        return std::stoi(text);
    }

    Handle<DrivingHud> hud_;
    Handle<MainMenu> menu_;
    int screen_ = -2, balance_ = -2, speed_ = -2;
};

// Everything the frames need, alive from RunWindowed until the game ends.
struct WebGame {
    AppOptions options;
    FontFile font;
    std::optional<SdlSession> sdl;
    std::unique_ptr<RenderWindow> window;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<WindowLoop> loop;
    std::optional<AutopilotSpectator> spectator;
    std::optional<MissionLog> missionLog;
    PageView view;
    Clock::time_point nextFrame{};  // a frame cap's: the browser's calls before it are left out
    bool started = false;
};

WebGame* g_game = nullptr;

void EndGame() {
    emscripten_cancel_main_loop();
    delete g_game;  // the store and settings are written and kept by now
    g_game = nullptr;
    std::printf("hitchhaul: the game has ended; reload the page to play again\n");
    EM_ASM({
        if (Module["gameEnded"]) Module["gameEnded"]();
    });
}

void Frame() {
    WebGame& g = *g_game;
    // The browser calls at the display's rate; a preset's frame cap (or --max-fps)
    // leaves calls out. A call up to 4 ms early counts as on time: the display's beat
    // and the cap's never line up exactly.
    const auto now = Clock::now();
    if (now + std::chrono::milliseconds(4) < g.nextFrame) return;
    if (!g.loop->Step()) {
        EndGame();
        return;
    }
    g.nextFrame = Clock::now() + g.loop->WaitBeforeNextFrame();
}

}  // namespace

int RunWindowed(const AppOptions& options) {
    auto game = std::make_unique<WebGame>();
    WebGame& g = *game;
    g.options = options;
    try {
        g.font = FontLocator::Find(options.font);
        const GlyphAtlas probe(g.font, 16);
    } catch (const FontError& e) {
        std::fprintf(stderr, "hitchhaul: %s\n", e.what());
        return 1;
    }
    try {
        g.sdl.emplace();
    } catch (const WindowError& e) {
        std::fprintf(stderr, "hitchhaul: %s\n", e.what());
        return 1;
    }
    UserSettings::Open(UserSettings::FolderFor(options.dataDir));
    // The page's canvas: as large as the page lays it out, following it when the page
    // is resized or turned.
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    WindowSettings settings;
    settings.width = cssW > 0 ? int(cssW) : options.width;
    settings.height = cssH > 0 ? int(cssH) : options.height;
    settings.resizable = true;
    try {
        g.window = std::make_unique<RenderWindow>(settings);
    } catch (const WindowError& e) {
        std::fprintf(stderr, "hitchhaul: %s\n", e.what());
        return 1;
    }
    g.engine = std::make_unique<Engine>();
    Engine& engine = *g.engine;
    SdlInput& input = engine.AddSystem<SdlInput>();
    input.SetWindowSize(g.window->Width(), g.window->Height());
    BootWindowedGame(engine, options);

    GlRenderer& renderer = engine.AddSystem<GlRenderer>(*g.window, g.font);
    const std::string scene = PrepareWindowedGame(engine, renderer, options, GlDriverName());
    engine.LoadScene(scene);

    WindowLoopSettings loopSettings;
    loopSettings.maxFps = options.maxFps;
    loopSettings.reportTiming = EM_ASM_INT({ return Module["reportTiming"] ? 1 : 0; }) != 0;
    g.loop = std::make_unique<WindowLoop>(*g.window, engine, renderer, input, loopSettings);
    if (options.autopilot) {
        g.spectator.emplace();
        g.missionLog.emplace();
    }
    g.loop->afterStep = [&g](Engine& e) {
        if (g.spectator) g.spectator->Tick(e);
        if (g.missionLog) g.missionLog->Tick(e);
        g.view.Tick(e);
        if (!g.started) {
            g.started = true;
            EM_ASM({
                if (Module["gameStarted"]) Module["gameStarted"]();
            });
        }
    };
    g_game = game.release();
    // 0: at the browser's own frame rate. The call returns; the page's frames go on.
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}

}  // namespace hh
