#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "vehiclekit/follow_camera.h"
#include "tests/core/engine_fixture.h"

namespace hh {
namespace {

// Frames of 1/50 s against physics steps of 1/120 s: each frame covers two or three
// steps, so the body's stepped pose moves in uneven jumps while the drawn
// (interpolated) pose moves evenly.
using FollowCameraPhysicsTest = test::SceneWithClock;

TEST_F(FollowCameraPhysicsTest, FollowsTheInterpolatedPoseWithoutJitter) {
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

    constexpr double kUnevenFrame = 1.0 / 50.0;
    StepFrames(10, kUnevenFrame);
    float lastZ = camera.gameObject().Position().z;
    for (int i = 0; i < 30; ++i) {
        StepFrames(1, kUnevenFrame);
        const glm::vec3 at = camera.gameObject().Position();
        EXPECT_NEAR(glm::distance(at, body.InterpolatedPosition() + camera.hoodOffset), 0.0f, 1e-3f);
        EXPECT_NEAR(at.z - lastZ, 10.0f * float(kUnevenFrame), 0.01f) << "frame " << i;
        lastZ = at.z;
    }
}

// A truck at the origin facing +z with the camera's default view 8 m behind it.
class FollowCameraObstacleTest : public test::SceneWithClock {
protected:
    FollowCameraObstacleTest() {
        engine.AddSystem<PhysicsWorld>().SetGravity(glm::vec3(0.0f));
        truck = &engine.ActiveScene().CreateObject("Truck");
        truck->AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {2.5f, 3.0f, 6.0f}; });
        truck->AddComponent<RigidBody>([](RigidBody& rb) { rb.mass = 8000.0f; });
        camera = &engine.ActiveScene().CreateObject("Main Camera").AddComponent<FollowCamera>();
        camera->SetTarget(truck);
    }
    void Box(GameObject& go, glm::vec3 at, glm::vec3 size) {
        go.localPosition = at;
        go.AddComponent<BoxCollider>([size](BoxCollider& b) { b.size = size; });
    }
    float CameraZ() const { return camera->gameObject().Position().z; }

    GameObject* truck = nullptr;
    FollowCamera* camera = nullptr;
};

TEST_F(FollowCameraObstacleTest, ComesInFrontOfAWallAndBackOutOnceItIsGone) {
    StepFrames(1);
    EXPECT_NEAR(CameraZ(), -8.0f, 0.05f);

    GameObject& wall = engine.ActiveScene().CreateObject("Wall");
    Box(wall, {0.0f, 0.0f, -5.0f}, {30.0f, 30.0f, 0.5f});
    StepFrames(1);
    StepFrames(1);
    EXPECT_GT(CameraZ(), -4.75f);  // on the truck's side of the wall
    EXPECT_LT(CameraZ(), -3.0f);

    engine.Destroy(wall);
    StepFrames(300);
    EXPECT_NEAR(CameraZ(), -8.0f, 0.05f);
}

// The rig's own parts and bodies that move about (a hitched trailer, traffic) are not
// obstacles: the view would pop in and out behind them.
TEST_F(FollowCameraObstacleTest, TheRigAndMovingBodiesDoNotPullTheViewIn) {
    struct Case {
        const char* what;
        bool underTheTruck, kinematic;
    };
    const Case cases[] = {
        {"hitched trailer", true, false},
        {"kinematic part of the rig", true, true},
        {"a car passing behind", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& body = engine.ActiveScene().CreateObject("Between");
        Box(body, {0.0f, 1.0f, -5.7f}, {2.5f, 4.0f, 5.0f});  // right behind the cab, under the view
        body.AddComponent<RigidBody>([&](RigidBody& rb) {
            rb.mass = 8000.0f;
            rb.isKinematic = c.kinematic;
        });
        if (c.underTheTruck) body.SetParent(truck, true);
        StepFrames(3);
        EXPECT_NEAR(CameraZ() - truck->Position().z, -8.0f, 0.05f);
        engine.Destroy(body);
        StepFrames(1);
    }
}

}  // namespace
}  // namespace hh
