// The core frame loop: engine overhead per active component per frame, and the cost
// of building a scene.
#include <benchmark/benchmark.h>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"

namespace {

// Does next to no work in Update, so the time measured is mostly the engine's own cost of reaching
// the component.
struct Spinner : hh::Component {
    float angle = 0.0f;
    void Update() override { angle += 0.01f; }
};

void BM_FrameWithActiveComponents(benchmark::State& state) {
    hh::DebugLog::SetEcho(false);
    hh::Engine engine;
    const int n = static_cast<int>(state.range(0));
    engine.Batch([&] {
        for (int i = 0; i < n; ++i) engine.ActiveScene().CreateObject("o").AddComponent<Spinner>();
    });
    // One step outside the timed loop keeps the first frame after creation out of the result.
    engine.Step(1.0 / 60.0);
    for (auto _ : state) engine.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * n);  // items/s: component updates per second
    // The rate is updates per second; inverting it gives seconds per update. A million updates in
    // 0.01 s make 1e8 a second, inverted 1e-8 s, or 10 ns.
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithActiveComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_BuildSceneOf2000Objects(benchmark::State& state) {
    hh::DebugLog::SetEcho(false);
    hh::Engine engine;
    engine.RegisterScene("Big", [](hh::Scene& s) {
        // 200 parents with 9 children each make 200 × 10 = 2000 objects, all carrying a Spinner.
        for (int i = 0; i < 200; ++i) {
            hh::GameObject& parent = s.CreateObject("block");
            parent.AddComponent<Spinner>();
            for (int j = 0; j < 9; ++j) parent.CreateChild("part").AddComponent<Spinner>();
        }
    });
    for (auto _ : state) engine.LoadScene("Big");  // unloads the previous copy too
}
BENCHMARK(BM_BuildSceneOf2000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
