// Frame cost of the windowed game under a real GL context (run under xvfb-run with
// Mesa): the CPU time of the game's thread for one whole frame of the gameplay scene
// (input, physics, updates, the renderer's work and its GL calls; the swap and Mesa's
// rasteriser threads excluded), and the cost of a frame the renderer finds unchanged.
// BM_GameplayFrameDrawnTraffic adds a town's worth of traffic: 120 moving figures
// (80 people, 40 cars) of a few shared meshes and materials.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bin/bench_render_frame

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <memory>

#include "bench/moving_figures.h"
#include "engine/core/engine.h"
#include "engine/render/font_locator.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_window.h"
#include "engine/store/progress_store.h"
#include "game/scenes/game_boot.h"
#include "game/scenes/world_models.h"
#include "game/state/game_manager.h"

namespace hh {
namespace {

struct Rig {
    std::unique_ptr<RenderWindow> window;
    std::unique_ptr<Engine> engine;
    GlRenderer* renderer = nullptr;

    bool Open(benchmark::State& state, const char* scene) {
        SDL_Init(SDL_INIT_EVENTS);
        try {
            window = std::make_unique<RenderWindow>(WindowSettings{});
        } catch (const WindowError& e) {
            state.SkipWithError(e.what());
            return false;
        }
        engine = std::make_unique<Engine>();
        ProgressStore::OpenInMemory();
        GameManager::Instance().mission_no = 0;
        GameManager::Instance().isFromMainMenu = false;
        BootOptions boot;
        boot.openStore = false;
        BootGame(*engine, boot);
        renderer = &engine->AddSystem<GlRenderer>(*window, FontLocator::Find());
        engine->RegisterScene(kShowcaseSceneName, [](Scene& s) { BuildShowcaseScene(s); });
        engine->LoadScene(scene);
        for (int i = 0; i < 30; ++i) engine->Step(1.0 / 60.0);  // uploads and shader builds done
        glFinish();
        return true;
    }
    ~Rig() {
        engine.reset();
        window.reset();
        SDL_Quit();
    }
};

// Draws one gameplay frame per iteration (every frame drawn, as while driving) and
// reports the draw calls and triangles of the last one, and the interface's pixels it
// drew again.
void DrawFrames(benchmark::State& state, Rig& rig) {
    for (auto _ : state) {
        rig.renderer->DrawNextFrame();
        rig.engine->Step(1.0 / 60.0);
        // Mesa's threads finish the picture outside the timed thread's CPU time.
        glFinish();
    }
    state.counters["draws"] = rig.renderer->Stats().drawCalls;
    state.counters["tris"] = rig.renderer->Stats().triangles;
    state.counters["ui_px"] = double(rig.renderer->Stats().interfacePixels);
}

void BM_GameplayFrameDrawn(benchmark::State& state) {
    Rig rig;
    if (!rig.Open(state, "GamePlay")) return;
    DrawFrames(state, rig);
}
BENCHMARK(BM_GameplayFrameDrawn)->Unit(benchmark::kMillisecond);

// The same frame with the driving aids switched off (hitch beacons, guide, delivery
// column, speedometer, goal arrow, keys card, the town's wall): what they cost.
void BM_GameplayFrameDrawnWithoutDrivingAids(benchmark::State& state) {
    Rig rig;
    if (!rig.Open(state, "GamePlay")) return;
    for (const char* name : {"DrivingAids", "DrivingHud", "TownEdge"})
        if (GameObject* go = rig.engine->Find(name)) go->SetActive(false);
    for (int i = 0; i < 5; ++i) rig.engine->Step(1.0 / 60.0);
    DrawFrames(state, rig);
}
BENCHMARK(BM_GameplayFrameDrawnWithoutDrivingAids)->Unit(benchmark::kMillisecond);

// A town's worth of traffic on top (the argument: moving figures, two people to each
// car): the draw calls show whether figures of one look are drawn as instances.
void BM_GameplayFrameDrawnTraffic(benchmark::State& state) {
    Rig rig;
    if (!rig.Open(state, "GamePlay")) return;
    bench::AddMovingFigures(*rig.engine, static_cast<int>(state.range(0)));
    for (int i = 0; i < 30; ++i) rig.engine->Step(1.0 / 60.0);
    DrawFrames(state, rig);
}
BENCHMARK(BM_GameplayFrameDrawnTraffic)->Arg(120)->Arg(600)->Unit(benchmark::kMillisecond);

void BM_StillSceneFrameSkipped(benchmark::State& state) {
    Rig rig;
    if (!rig.Open(state, kShowcaseSceneName)) return;
    for (auto _ : state) rig.engine->Step(1.0 / 60.0);
    state.counters["drawn"] = rig.renderer->FrameDrawn() ? 1 : 0;
}
BENCHMARK(BM_StillSceneFrameSkipped)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hh
