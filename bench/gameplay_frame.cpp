// The whole gameplay scene headless: logic, physics (the town's static colliders, the
// pedestrians, the truck and the mission's trailers, the town's traffic) and the
// autopilot driving.
//
//   BM_GameplayFrame       CPU per 60 Hz frame (two 120 Hz physics steps) while the
//                          autopilot plays mission 0 over and over; counter
//                          game_s_per_wall_s is game time simulated per wall second.
//                          Arg: the traffic kept alive round the truck — 0 none,
//                          1 the game's own, 2 a busy town (34 cars, 44 people);
//                          counters cars and people are the average alive
//   BM_MissionDelivered    wall time of one whole mission (mission 0, or the longest
//                          tow, mission 11) from the first frame to the delivery
#include <benchmark/benchmark.h>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/autopilot_session.h"
#include "game/state/game_manager.h"
#include "game/world/traffic_spawner.h"

#include <algorithm>

namespace {

using hh::AutopilotSession;

// Sets the traffic of the freshly loaded scene and lets it fill the town round the truck.
hh::TrafficSpawner* SetTraffic(AutopilotSession& session, int level) {
    auto* traffic = session.GetEngine().FindObjectOfType<hh::TrafficSpawner>();
    if (!traffic) return nullptr;
    if (level == 0) traffic->carCount = traffic->pedestrianCount = 0;
    if (level == 2) {
        traffic->carCount = 34;
        traffic->pedestrianCount = 44;
    }
    for (int i = 0; i < 60; ++i) session.Step();
    return traffic;
}

void BM_GameplayFrame(benchmark::State& state) {
    hh::DebugLog::SetEcho(false);
    AutopilotSession session("");
    const int level = static_cast<int>(state.range(0));
    session.LoadMission(0);
    hh::TrafficSpawner* traffic = SetTraffic(session, level);
    hh::Autopilot* pilot = &session.EngageAutopilot();
    uint64_t frames = 0;
    double cars = 0.0, people = 0.0;
    for (auto _ : state) {
        session.Step();
        ++frames;
        if (traffic && frames % 64 == 0) {
            cars += traffic->CarsAlive();
            people += traffic->PedestriansAlive();
        }
        if (pilot->CurrentPhase() == hh::Autopilot::Phase::Done) {
            state.PauseTiming();
            session.LoadMission(0);
            traffic = SetTraffic(session, level);
            pilot = &session.EngageAutopilot();
            state.ResumeTiming();
        }
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(double(frames) * AutopilotSession::kFrame, benchmark::Counter::kIsRate);
    const double samples = std::max(1.0, double(frames / 64));
    state.counters["cars"] = cars / samples;
    state.counters["people"] = people / samples;
}
BENCHMARK(BM_GameplayFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_MissionDelivered(benchmark::State& state) {
    hh::DebugLog::SetEcho(false);
    AutopilotSession session("");
    const int mission = static_cast<int>(state.range(0));
    double gameSeconds = 0.0;
    bool delivered = true;
    for (auto _ : state) {
        state.PauseTiming();
        session.GetEngine().Session<hh::GameManager>() = hh::GameManager{};
        session.LoadMission(mission);
        session.EngageAutopilot();
        const double start = session.GetEngine().clock.time;
        state.ResumeTiming();
        const hh::AutopilotEvent e = session.PlayMission(900.0);
        delivered = delivered && e.kind == hh::AutopilotEvent::Kind::Delivered;
        gameSeconds += session.GetEngine().clock.time - start;
    }
    if (!delivered) state.SkipWithError("a mission was not delivered");
    state.counters["game_s_per_mission"] = gameSeconds / double(state.iterations());
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MissionDelivered)->Arg(0)->Arg(11)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
