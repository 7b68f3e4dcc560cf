#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "vehiclekit/follow_camera.h"

namespace hh {
namespace {

// Frames of 1/50 s against physics steps of 1/120 s: each frame covers two or three
// steps, so the body's stepped pose moves in uneven jumps while the drawn
// (interpolated) pose moves evenly.
TEST(FollowCameraPhysicsTest, FollowsTheInterpolatedPoseWithoutJitter) {
    Engine engine;
    PhysicsWorld& world = engine.AddSystem<PhysicsWorld>();
    world.SetGravity(glm::vec3(0.0f));
    GameObject& truck = engine.ActiveScene().CreateObject("Truck");
    truck.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {2.5f, 3.0f, 7.0f}; });
    auto& body = truck.AddComponent<RigidBody>([](RigidBody& rb) {
        rb.mass = 8000.0f;
        rb.angularDamping = 0.0f;
    });
    body.SetVelocity({0.0f, 0.0f, 10.0f});
    auto& camera = engine.ActiveScene().CreateObject("Main Camera").AddComponent<FollowCamera>();
    camera.SetTarget(&truck);
    camera.SetMode(CameraMode::Hood);

    constexpr double kFrame = 1.0 / 50.0;
    for (int i = 0; i < 10; ++i) engine.Step(kFrame);
    float lastZ = camera.gameObject().Position().z;
    for (int i = 0; i < 30; ++i) {
        engine.Step(kFrame);
        const glm::vec3 at = camera.gameObject().Position();
        EXPECT_NEAR(glm::distance(at, body.InterpolatedPosition() + camera.hoodOffset), 0.0f, 1e-3f);
        EXPECT_NEAR(at.z - lastZ, 10.0f * float(kFrame), 0.01f) << "frame " << i;
        lastZ = at.z;
    }
}

}  // namespace
}  // namespace hh
