// One physics step of a busy yard: a truck towing a hitched trailer round a circle,
// two parked trailers, 50 loose crates, on a triangle-mesh ground. Arg 0 lets resting
// crates sleep as they would in play; arg 1 keeps them awake (the worst case); arg 2
// leaves the crates out (the rigs alone).
//
// BM_RaycastsPerStep/N: the six rays a follow camera casts in a frame, after a physics
// step that moved N awake bodies (0, 100, 1000); the step itself is not timed.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigid_body.h"
#include "game/scenes/rig_models.h"
#include "game/scenes/rig_templates.h"
#include "vehiclekit/trailer_physics.h"
#include "vehiclekit/vehicle_controller.h"
#include "vehiclekit/wheel_collider.h"

namespace {

using namespace hh;

// A 400 m square of 64 x 64 cells with gentle 5 cm bumps.
void BuildGround(Engine& engine) {
    GameObject& g = engine.ActiveScene().CreateObject("Ground");
    g.AddComponent<MeshCollider>([](MeshCollider& m) {
        const int n = 64;
        const float size = 400.0f, cell = size / n;
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x)
                m.vertices.push_back({-size / 2 + x * cell, 0.05f * std::sin(x * 1.3f) * std::cos(z * 0.7f),
                                      -size / 2 + z * cell});
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                const uint32_t a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
                m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
            }
    });
}

GameObject& Copy(Engine& e, const std::string& path, glm::vec3 p, float yawDeg = 0.0f) {
    return *e.Instantiate(path, p, glm::angleAxis(glm::radians(yawDeg), glm::vec3(0, 1, 0)));
}

void BM_PhysicsStepYard(benchmark::State& state) {
    DebugLog::SetEcho(false);
    Engine engine;
    auto& world = engine.AddSystem<PhysicsWorld>();
    RegisterRigTemplates(engine.templates);
    BuildGround(engine);
    GameObject& truck = Copy(engine, "RigAssets/Voltrak3", {0, 0, 0});
    auto& driver = *truck.GetComponent<VehicleController>();
    // The rig circles to the right (+x) of the origin: the parked trailers and the
    // crates stand to its left, out of the way.
    Copy(engine, "RigAssets/WoodTrailer", {-40, kTrailerHitchHeight, 0});
    Copy(engine, "RigAssets/IronTrailer", {-40, kTrailerHitchHeight, 25});
    for (int i = 0; i < (state.range(0) == 2 ? 0 : 50); ++i) {
        GameObject& crate = engine.ActiveScene().CreateObject("Crate");
        crate.localPosition = {-60.0f + (i % 10) * 3.0f, 0.55f, -60.0f - (i / 10) * 3.0f};
        engine.Batch([&] {
            crate.AddComponent<RigidBody>([&](RigidBody& rb) {
                rb.mass = 80.0f;
                rb.neverSleep = state.range(0) == 1;
            });
            crate.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = glm::vec3(1.0f); });
        });
    }
    for (int i = 0; i < 60; ++i) engine.Step(1.0 / 120.0);
    // Hitch the towed trailer the game's way, then set off round a circle.
    const glm::vec3 c = truck.FindChild("Connector")->Position();
    GameObject& towed = Copy(engine, "RigAssets/OilTrailer", {c.x, kTrailerHitchHeight, c.z});
    for (int i = 0; i < 120; ++i) engine.Step(1.0 / 120.0);
    towed.SetPosition(truck.FindChild("Connector")->Position());
    towed.GetComponent<TrailerPhysics>()->SetEnabled(true);
    towed.SetParent(&truck, true);
    towed.GetComponent<RigidBody>()->SetConstraints(RigidBody::None);
    towed.GetComponent<ConfigurableJoint>()->SetConnectedBody(truck.GetComponent<RigidBody>());
    for (auto& w : towed.FindChild("Wheel Colliders")->Children()) w->GetComponent<WheelCollider>()->SetEnabled(true);
    auto drive = [&] {
        driver.input.throttle = driver.SpeedKmh() < 30.0f ? 0.6f : 0.0f;
        driver.input.steer = 0.5f;
    };
    for (int i = 0; i < 600; ++i) {
        drive();
        engine.Step(1.0 / 120.0);
    }
    const double dt = engine.clock.fixedDeltaTime;
    for (auto _ : state) {
        drive();
        world.StepOnce(engine, dt);
    }
    state.counters["km_h"] = driver.SpeedKmh();
}
BENCHMARK(BM_PhysicsStepYard)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_RaycastsPerStep(benchmark::State& state) {
    DebugLog::SetEcho(false);
    Engine engine;
    auto& world = engine.AddSystem<PhysicsWorld>();
    BuildGround(engine);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject& body = engine.ActiveScene().CreateObject("Body");
        body.localPosition = {-150.0f + (i % 40) * 7.5f, 0.6f, -150.0f + (i / 40) * 7.5f};
        engine.Batch([&] {
            body.AddComponent<RigidBody>([](RigidBody& rb) {
                rb.mass = 80.0f;
                rb.neverSleep = true;
            });
            body.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = glm::vec3(1.0f); });
        });
    }
    engine.Step(1.0 / 60.0);
    const double dt = engine.clock.fixedDeltaTime;
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.StepOnce(engine, dt);
        state.ResumeTiming();
        for (int r = 0; r < 6; ++r)
            hits += world.Raycast({r * 2.0f, 3.0f, -8.0f}, {0.1f * r, -0.3f, 1.0f}, 12.0f, hit) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 6);  // items/s: rays a second
}
BENCHMARK(BM_RaycastsPerStep)->Arg(0)->Arg(100)->Arg(1000)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
