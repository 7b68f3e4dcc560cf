#pragma once
// "A physics world": an engine with a PhysicsWorld, a flat ground and helpers to build
// bodies and step the clock. Shared by the physics and physics-quality suites.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace hh::test {

// Counts the physics events an object's components receive, by the other's name.
class EventLog : public Component {
public:
    std::vector<std::string> lines;  // "enter:Other", "exit:Other", "hit:Other"
    void OnTriggerEnter(GameObject& other) override { lines.push_back("enter:" + other.name); }
    void OnTriggerExit(GameObject& other) override { lines.push_back("exit:" + other.name); }
    void OnCollisionEnter(GameObject& other) override { lines.push_back("hit:" + other.name); }
    int Count(const std::string& line) const { return int(std::count(lines.begin(), lines.end(), line)); }
};

class PhysicsScene : public ::testing::Test {
protected:
    PhysicsScene() { DebugLog::SetEcho(false); }

    Engine engine;
    PhysicsWorld& world = engine.AddSystem<PhysicsWorld>();
    Scene& scene() { return engine.ActiveScene(); }
    double Step() const { return engine.clock.fixedDeltaTime; }

    // One physics step per frame keeps step counts exact.
    void StepFrames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(engine.clock.fixedDeltaTime);
    }
    void StepSeconds(double s) { StepFrames(int(s / engine.clock.fixedDeltaTime + 0.5)); }

    // A static ground: a triangle-mesh square `half` metres either side of the origin,
    // its surface at y = 0, tilted by `slope` (rise over run) uphill towards +z.
    GameObject& Ground(float half = 200.0f, float slope = 0.0f) {
        GameObject& g = scene().CreateObject("Ground");
        g.AddComponent<MeshCollider>([&](MeshCollider& m) {
            m.vertices = {{-half, -half * slope, -half}, {half, -half * slope, -half},
                          {half, half * slope, half},    {-half, half * slope, half}};
            m.indices = {0, 2, 1, 0, 3, 2};
        });
        return g;
    }

    GameObject& Box(const std::string& name, glm::vec3 pos, glm::vec3 size, float mass) {
        GameObject& go = scene().CreateObject(name);
        go.localPosition = pos;
        engine.Batch([&] {
            if (mass > 0) go.AddComponent<RigidBody>([&](RigidBody& rb) { rb.mass = mass; });
            go.AddComponent<BoxCollider>([&](BoxCollider& b) { b.size = size; });
        });
        return go;
    }

    GameObject& TriggerBox(const std::string& name, glm::vec3 pos, glm::vec3 size) {
        GameObject& go = scene().CreateObject(name);
        go.localPosition = pos;
        go.AddComponent<BoxCollider>([&](BoxCollider& b) {
            b.size = size;
            b.isTrigger = true;
        });
        return go;
    }
};

}  // namespace hh::test
