// What the gameplay scene costs as the town fills: mission 0 with the autopilot
// driving and N extra moving figures (people and cars, see moving_figures.h), N = 0,
// 100, 1000.
//
//   BM_GameplayFiguresHeadless/N  CPU a 60 Hz frame without a window (logic, physics)
//   BM_GameplayFiguresDrawn/N     the same frame drawn under a real GL context (run
//                                 under xvfb-run with Mesa); counter process_cpu_ms is
//                                 the CPU of the whole process a frame, the
//                                 rasteriser's threads included; draws as counted
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bin/bench_scale

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <ctime>
#include <memory>

#include "bench/moving_figures.h"
#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/render/font_locator.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_window.h"
#include "engine/store/progress_store.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/autopilot_session.h"
#include "game/scenes/game_boot.h"
#include "game/state/game_manager.h"

namespace hh {
namespace {

double ProcessCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void BM_GameplayFiguresHeadless(benchmark::State& state) {
    DebugLog::SetEcho(false);
    AutopilotSession session("");
    session.LoadMission(0);
    bench::AddMovingFigures(session.GetEngine(), static_cast<int>(state.range(0)));
    session.EngageAutopilot();
    for (int i = 0; i < 30; ++i) session.Step();
    for (auto _ : state) session.Step();
}
BENCHMARK(BM_GameplayFiguresHeadless)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_GameplayFiguresDrawn(benchmark::State& state) {
    DebugLog::SetEcho(false);
    SDL_Init(SDL_INIT_EVENTS);
    std::unique_ptr<RenderWindow> window;
    try {
        window = std::make_unique<RenderWindow>(WindowSettings{});
    } catch (const WindowError& e) {
        state.SkipWithError(e.what());
        SDL_Quit();
        return;
    }
    {
        Engine engine;
        ProgressStore::OpenInMemory();
        GameManager::Instance().mission_no = 0;
        GameManager::Instance().isFromMainMenu = false;
        BootOptions boot;
        boot.openStore = false;
        BootGame(engine, boot);
        GlRenderer& renderer = engine.AddSystem<GlRenderer>(*window, FontLocator::Find());
        engine.LoadScene("GamePlay");
        engine.Step(1.0 / 60.0);
        bench::AddMovingFigures(engine, static_cast<int>(state.range(0)));
        engine.ActiveScene().CreateObject("Autopilot").AddComponent<Autopilot>();
        for (int i = 0; i < 60; ++i) engine.Step(1.0 / 60.0);
        glFinish();
        const double cpu0 = ProcessCpuMs();
        for (auto _ : state) {
            renderer.DrawNextFrame();
            engine.Step(1.0 / 60.0);
            glFinish();
        }
        state.counters["process_cpu_ms"] = (ProcessCpuMs() - cpu0) / double(state.iterations());
        state.counters["draws"] = renderer.Stats().drawCalls;
        state.counters["tris"] = renderer.Stats().triangles;
    }
    window.reset();
    SDL_Quit();
}
BENCHMARK(BM_GameplayFiguresDrawn)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hh
