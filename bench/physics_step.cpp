// One physics step of a busy yard: a truck towing a hitched trailer round a circle,
// two parked trailers, 50 loose crates, on a triangle-mesh ground. Arg 0 lets resting
// crates sleep as they would in play; arg 1 keeps them awake (the worst case); arg 2
// leaves the crates out (the rigs alone).
//
// BM_PhysicsStepTown: one physics step of the gameplay scene (mission 0, the autopilot
// driving, the game's own traffic and pedestrians) with 50 crates on the town's ground
// in the open block nearest the truck's start. Arg 0 lets them sleep, 1 keeps them
// awake, 2 leaves them out. Each iteration plays a 60 Hz frame untimed, then times one
// step.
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
#include "game/autopilot/autopilot_session.h"
#include "game/world/city_map.h"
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

// The clear 30 x 15 m patch of the town's ground nearest `near`, off the roads and
// their pavements (traffic and the rig keep away): only the ground under a 1 m lattice
// of downward rays. False if there is none.
bool ClearPatch(PhysicsWorld& world, glm::vec2 near, glm::vec3& patch) {
    auto ground = [&](float x, float z) {
        RaycastHit hit;
        if (!world.Raycast({x, 200.0f, z}, {0, -1, 0}, 210.0f, hit) || !hit.gameObject) return false;
        return hit.gameObject->name == "GroundCollider" && std::abs(hit.point.y) < 1e-3f;
    };
    auto offRoad = [](float lo, float hi) {
        const float keep = city::kRoadHalfWidth + city::kPavementWidth;
        for (int i = 0; i < city::kGridSize; ++i) {
            const float road = city::kGridOrigin + i * city::kSpacing;
            if (hi > road - keep && lo < road + keep) return false;
        }
        return true;
    };
    float best = 1e30f;
    const float reach = city::kGridOrigin + (city::kGridSize - 1) * city::kSpacing;
    for (float z = city::kGridOrigin; z <= reach; z += 5.0f)
        for (float x = city::kGridOrigin; x <= reach; x += 5.0f) {
            const float d = glm::length(glm::vec2(x, z) - near);
            if (d >= best || !offRoad(x - 1.0f, x + 31.0f) || !offRoad(z - 1.0f, z + 16.0f)) continue;
            bool clear = true;
            for (float dz = -1.0f; clear && dz <= 16.0f; dz += 1.0f)
                for (float dx = -1.0f; clear && dx <= 31.0f; dx += 1.0f) clear = ground(x + dx, z + dz);
            if (!clear) continue;
            best = d;
            patch = {x, 0.0f, z};
        }
    return best < 1e30f;
}

void BM_PhysicsStepTown(benchmark::State& state) {
    DebugLog::SetEcho(false);
    AutopilotSession session("");
    session.LoadMission(0);
    Engine& engine = session.GetEngine();
    PhysicsWorld& world = *engine.GetSystem<PhysicsWorld>();
    session.Step();
    glm::vec3 patch{0.0f};
    const GameObject* truck = session.Truck();
    if (!truck || !ClearPatch(world, {truck->Position().x, truck->Position().z}, patch)) {
        state.SkipWithError("no clear patch of ground for the crates");
        return;
    }
    for (int i = 0; i < (state.range(0) == 2 ? 0 : 50); ++i) {
        GameObject& crate = engine.ActiveScene().CreateObject("Crate");
        crate.localPosition = patch + glm::vec3(1.0f + (i % 10) * 3.0f, 0.55f, 1.0f + (i / 10) * 3.0f);
        engine.Batch([&] {
            crate.AddComponent<RigidBody>([&](RigidBody& rb) {
                rb.mass = 80.0f;
                rb.neverSleep = state.range(0) == 1;
            });
            crate.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = glm::vec3(1.0f); });
        });
    }
    session.EngageAutopilot();
    for (int i = 0; i < 180; ++i) session.Step();
    const double dt = engine.clock.fixedDeltaTime;
    for (auto _ : state) {
        state.PauseTiming();
        session.Step();
        state.ResumeTiming();
        world.StepOnce(engine, dt);
    }
    state.counters["patch_x"] = patch.x;
    state.counters["patch_z"] = patch.z;
}
BENCHMARK(BM_PhysicsStepTown)->Arg(0)->Arg(1)->Arg(2)->Iterations(3000)->Unit(benchmark::kMicrosecond);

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
