/*
 * Drops, hides, breaks and pushes colliders in a small physics scene and compares the outcome with
 * numbers worked out from the shapes' sizes. The tests build their objects at run time, step the
 * clock in fixed steps until things settle, then read resting heights, ray hits, log lines or
 * collision events. A resting height is the distance from an object's origin down to its lowest
 * point, so it shows which shapes a body currently has. The stepped times must outlast the fall: 2
 * m takes about 0.64 s, leaving the rest of 1.5 s to settle.
 */
#include <gtest/gtest.h>

#include "engine/core/check.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/convex_hull_collider.h"
#include "physics_scene.h"

namespace hh::test {
namespace {

using Colliders = PhysicsScene;

TEST_F(Colliders, ShapesAddedOrRemovedAtRunTimeReshapeTheirBody) {
    Ground();
    // A body whose only shape is a small ball; a wide plate is added under it later.
    GameObject& cart = scene().CreateObject("Cart");
    cart.localPosition = {0, 2, 0};
    engine.Batch([&] {
        cart.AddComponent<RigidBody>([](RigidBody& rb) { rb.mass = 20; });
        cart.AddComponent<SphereCollider>([](SphereCollider& s) { s.radius = 0.25f; });
    });
    StepSeconds(1.5);
    EXPECT_NEAR(cart.Position().y, 0.25f, 0.02f);

    GameObject& leg = cart.CreateChild("Leg");
    // The leg's lower end is 0.5 + 0.6 / 2 = 0.8 m below the cart's origin, deeper than the ball's
    // 0.25 m, so the leg decides the new resting height.
    leg.localPosition = {0, -0.5f, 0};
    leg.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {0.2f, 0.6f, 0.2f}; });
    cart.SetPosition({0, 2, 0});  // lifted so the new leg does not start in the ground
    StepSeconds(1.5);
    EXPECT_NEAR(cart.Position().y, 0.8f, 0.03f);  // now stands on the leg

    leg.SetActive(false);
    StepSeconds(1.5);
    EXPECT_NEAR(cart.Position().y, 0.25f, 0.03f);  // back on the ball
    EXPECT_EQ(cart.GetComponent<Collider>()->AttachedRigidBody(), cart.GetComponent<RigidBody>());
}

TEST_F(Colliders, ABodyComponentHiddenLeavesItsCollidersStaticAndShowingItAgainMovesThem) {
    Ground();
    GameObject& crate = Box("Crate", {0, 3, 0}, glm::vec3(1.0f), 10.0f);
    auto& rb = *crate.GetComponent<RigidBody>();
    rb.SetEnabled(false);
    StepSeconds(1.0);
    EXPECT_NEAR(crate.Position().y, 3.0f, 1e-4f);  // static where it stands
    RaycastHit hit;
    // The ray runs from y = 10 to y = -10 and meets the crate's top at 3.5 before the ground at 0.
    // A hit shows that the collider outlives its hidden body, and the null rigidBody below that it
    // now counts as static.
    EXPECT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.gameObject, &crate);
    EXPECT_EQ(hit.rigidBody, nullptr);
    rb.SetEnabled(true);
    StepSeconds(1.5);
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.02f);
}

TEST_F(Colliders, EveryShapeRestsOnTheGroundAtItsSize) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> add;
        float height;  // resting height of the object's origin
    };
    const Case cases[] = {
        {"box", [](GameObject& g) { g.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {2, 0.6f, 1}; }); }, 0.3f},
        {"sphere", [](GameObject& g) { g.AddComponent<SphereCollider>([](SphereCollider& s) { s.radius = 0.4f; }); }, 0.4f},
        {"capsule on its side",
         [](GameObject& g) {
             g.AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
                 c.radius = 0.3f;
                 c.height = 2.0f;
                 c.direction = 0;
             });
         },
         0.3f},
        {"hull (a wedge)",
         [](GameObject& g) {
             g.AddComponent<ConvexHullCollider>([](ConvexHullCollider& h) {
                 // The points span y = 0 to 0.5 and the centre shifts them down by 0.25, which
                 // puts the flat base 0.25 m below the origin.
                 h.points = {{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {-1, 0.5f, -1}, {1, 0.5f, -1}};
                 h.center = {0, -0.25f, 0};
             });
         },
         0.25f},
        {"scaled box",
         [](GameObject& g) {
             // Object scale multiplies the collider's size: 0.5 * 2 gives a 1 m cube, resting at
             // 0.5.
             g.localScale = glm::vec3(2.0f);
             g.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = glm::vec3(0.5f); });
         },
         0.5f},
    };
    float x = -20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, because the clean-up at the end of the loop destroys every
        // root object, the ground included.
        Ground();
        GameObject& go = scene().CreateObject(c.name);
        go.localPosition = {x += 5.0f, 2.0f, 0.0f};
        engine.Batch([&] {
            go.AddComponent<RigidBody>([](RigidBody& rb) { rb.mass = 30; });
            c.add(go);
        });
        StepSeconds(2.0);
        EXPECT_NEAR(go.Position().y, c.height, 0.03f);
        for (auto& r : scene().Roots()) engine.Destroy(*r);
        StepFrames(1);
    }
}

TEST_F(Colliders, BrokenShapeDataIsReportedAndLeavesNoShape) {
    DebugLog::Clear();
    const CheckFailuresAllowed broken;  // the data is broken on purpose
    GameObject& bad = scene().CreateObject("BadMesh");
    bad.AddComponent<MeshCollider>([](MeshCollider& m) {
        m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
        // Index 7 points past the three vertices. The hull below fails differently: its two points
        // enclose no volume.
        m.indices = {0, 1, 7};
    });
    GameObject& hull = scene().CreateObject("FlatHull");
    hull.AddComponent<ConvexHullCollider>([](ConvexHullCollider& h) { h.points = {{0, 0, 0}, {1, 0, 0}}; });
    StepFrames(1);
    bool meshLogged = false, hullLogged = false;
    for (const std::string& line : DebugLog::Lines()) {
        // Searching for the object's name makes the test demand a message that tells which object
        // holds the broken data.
        meshLogged |= line.find("BadMesh") != std::string::npos;
        hullLogged |= line.find("FlatHull") != std::string::npos;
    }
    EXPECT_TRUE(meshLogged);
    EXPECT_TRUE(hullLogged);
    RaycastHit hit;
    // The ray passes through the triangle the three mesh vertices span (0.2 + 0.2 < 1). With no
    // ground in this test, nothing else lies in its way.
    EXPECT_FALSE(world.Raycast({0.2f, 5, 0.2f}, {0, -1, 0}, 10, hit));
}

TEST_F(Colliders, AKinematicBodyMovedByGameCodePushesDynamicOnesAndReportsTheHit) {
    Ground();
    GameObject& crate = Box("Crate", {0, 0.5f, 3}, glm::vec3(1.0f), 50.0f);
    GameObject& walker = scene().CreateObject("Walker");
    walker.localPosition = {0, 0.9f, 0};
    engine.Batch([&] {
        walker.AddComponent<RigidBody>([](RigidBody& rb) { rb.isKinematic = true; });
        walker.AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
            c.radius = 0.3f;
            c.height = 1.8f;
        });
    });
    auto& crateLog = crate.AddComponent<EventLog>();
    StepSeconds(0.5);
    for (int i = 0; i < 360; ++i) {  // walks 1.5 m/s along +z for 3 s
        // Written straight into the pose, 0.0125 m a frame for 360 frames, 4.5 m in all. The
        // capsule's front reaches z = 4.8, so a pushed crate with a half size of 0.5 ends near
        // 5.3. The 120 has to match the clock's step rate for this to be 1.5 m/s.
        walker.localPosition.z += 1.5f / 120.0f;
        StepFrames(1);
    }
    EXPECT_GT(crate.Position().z, 4.0f);
    // One long push is one contact, so it must be reported once and not on each step.
    EXPECT_EQ(crateLog.Count("hit:Walker"), 1);
    // Far away in one jump (as a struck pedestrian is sent off): no fling.
    walker.SetPosition({0, 0.9f, 500});
    StepFrames(2);
    // Taken as motion, a jump of nearly 500 m in one step would be tens of thousands of metres per
    // second, and none of that may reach the crate.
    EXPECT_LT(glm::length(crate.GetComponent<RigidBody>()->Velocity()), 2.0f);
}

}  // namespace
}  // namespace hh::test
