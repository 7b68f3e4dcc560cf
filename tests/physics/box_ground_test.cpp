// The town's flat ground and its buildings are static boxes and box sets: rays (the
// wheels' suspension rays among them) must meet their faces exactly, as they met the
// triangles these shapes replace, and bodies must rest on them and hit them.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/check.h"
#include "engine/physics/box_set_collider.h"
#include "engine/physics/raycast_hit.h"
#include "physics_scene.h"

namespace hh::test {
namespace {

using BoxGround = PhysicsScene;

// A slab of ground like the town's: 400 m square, 1 m thick, its top at y = 0.
GameObject& Slab(Scene& scene, float headingDeg = 0.0f) {
    GameObject& g = scene.CreateObject("Slab");
    g.localRotation = glm::angleAxis(glm::radians(headingDeg), glm::vec3(0, 1, 0));
    g.AddComponent<BoxCollider>([](BoxCollider& b) {
        b.size = {400.0f, 1.0f, 400.0f};
        b.center = {0.0f, -0.5f, 0.0f};
    });
    return g;
}

TEST_F(BoxGround, WheelLengthRaysMeetAStaticBoxExactlyOnItsFace) {
    for (float heading : {0.0f, 30.0f}) {
        SCOPED_TRACE(heading);
        GameObject& slab = Slab(scene(), heading);
        StepFrames(1);
        // Rays of a wheel's length, tipped up to 8 degrees as a rolling chassis tips them,
        // from 0.3 to 0.9 m up, all over the slab. Bullet's own convex ray cast lands up to
        // 12 cm off this face.
        float worstY = 0.0f, worstNormal = 0.0f, worstDistance = 0.0f;
        for (int i = 0; i < 400; ++i) {
            const float x = -150.0f + 0.75f * float(i), z = 120.0f - 0.6f * float(i);
            const float up = 0.3f + 0.6f * std::fmod(0.37f * float(i), 1.0f);
            const glm::vec3 dir{0.14f * std::sin(float(i)), -1.0f, 0.14f * std::cos(1.7f * float(i))};
            RaycastHit hit;
            ASSERT_TRUE(world.Raycast({x, up, z}, dir, 1.2f, hit)) << i;
            EXPECT_EQ(hit.gameObject, &slab);
            worstY = std::max(worstY, std::abs(hit.point.y));
            worstNormal = std::max(worstNormal, glm::length(hit.normal - glm::vec3(0, 1, 0)));
            worstDistance = std::max(worstDistance, std::abs(hit.distance - up / -glm::normalize(dir).y));
        }
        EXPECT_LT(worstY, 1e-4f);
        EXPECT_LT(worstNormal, 1e-4f);
        EXPECT_LT(worstDistance, 1e-4f);
        engine.Destroy(slab);
        StepFrames(1);
    }
}

TEST_F(BoxGround, RaysThatStartInsideOrPassBesideAStaticBox) {
    GameObject& post = scene().CreateObject("Post");
    post.AddComponent<BoxCollider>([](BoxCollider& b) {
        b.size = {1.0f, 4.0f, 1.0f};
        b.center = {0.0f, 2.0f, 0.0f};
    });
    StepFrames(1);
    struct Case {
        const char* what;
        glm::vec3 from, dir;
        float length;
        bool hits;
        glm::vec3 point, normal;
    };
    const Case cases[] = {
        {"from the side", {-3, 1, 0}, {1, 0, 0}, 5, true, {-0.5f, 1, 0}, {-1, 0, 0}},
        {"onto the top", {0.2f, 9, 0.1f}, {0, -1, 0}, 10, true, {0.2f, 4, 0.1f}, {0, 1, 0}},
        {"too short", {-3, 1, 0}, {1, 0, 0}, 2, false, {}, {}},
        {"beside it", {-3, 1, 0.6f}, {1, 0, 0}, 5, false, {}, {}},
        // From within, the far face, its normal towards the ray's start (as a closed
        // triangle surface answered).
        {"from inside", {0, 1, 0}, {0, 0, 1}, 5, true, {0, 1, 0.5f}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        ASSERT_EQ(world.Raycast(c.from, c.dir, c.length, hit), c.hits);
        if (!c.hits) continue;
        EXPECT_EQ(hit.gameObject, &post);
        EXPECT_NEAR(glm::length(hit.point - c.point), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-5f);
        EXPECT_NEAR(hit.distance, glm::length(c.point - c.from), 1e-5f);
    }
}

TEST_F(BoxGround, ABoxSetIsOneStaticColliderThatBodiesRestOnRaysHitAndThatMovesWhole) {
    Slab(scene());
    GameObject& town = scene().CreateObject("Town");
    town.AddComponent<BoxSetCollider>([](BoxSetCollider& s) {
        const glm::mat4 turned = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 20)),
                                             glm::radians(45.0f), glm::vec3(0, 1, 0));
        s.boxes = {BoxSetCollider::In(glm::mat4(1.0f), {4, 2, 4}, {0, 1, 0}),          // a block
                   BoxSetCollider::In(glm::mat4(1.0f), {0.3f, 0.15f, 20}, {10, 0.075f, 0}),  // a kerb
                   BoxSetCollider::In(turned, {2, 6, 2}, {0, 3, 0})};                     // a turned tower
    });
    auto& log = town.AddComponent<EventLog>();
    GameObject& crate = Box("Crate", {0.5f, 4.0f, 0.0f}, glm::vec3(1.0f), 20.0f);
    StepSeconds(2.0);
    EXPECT_NEAR(crate.Position().y, 2.5f, 0.02f) << "rests on the block";
    EXPECT_EQ(log.Count("hit:Crate"), 1);

    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({10, 2, 5}, {0, -1, 0}, 5, hit));
    EXPECT_EQ(hit.gameObject, &town);
    EXPECT_EQ(hit.rigidBody, nullptr);
    EXPECT_NEAR(hit.point.y, 0.15f, 1e-5f) << "the kerb's top";
    // The tower turned 45 degrees: a diamond seen from above, |x| + |z - 20| = sqrt 2.
    ASSERT_TRUE(world.Raycast({-5, 1, 20.3f}, {1, 0, 0}, 10, hit));
    EXPECT_NEAR(hit.point.x, -(std::sqrt(2.0f) - 0.3f), 1e-4f);
    EXPECT_EQ(hit.gameObject, &town);

    // Moved as one: every box goes with the object.
    town.SetPosition({100, 0, 0});
    ASSERT_TRUE(world.Raycast({110, 2, 5}, {0, -1, 0}, 5, hit));
    EXPECT_EQ(hit.gameObject, &town);
    EXPECT_NEAR(hit.point.y, 0.15f, 1e-5f);
    ASSERT_TRUE(world.Raycast({10, 2, 5}, {0, -1, 0}, 5, hit));
    EXPECT_EQ(hit.gameObject->name, "Slab") << "nothing left behind";

    // Hidden: gone from the world.
    town.SetActive(false);
    ASSERT_TRUE(world.Raycast({110, 2, 5}, {0, -1, 0}, 5, hit));
    EXPECT_EQ(hit.gameObject->name, "Slab");
}

TEST_F(BoxGround, AnEmptyBoxSetOrOneUnderABodyIsReportedAndLeavesNoShape) {
    DebugLog::Clear();
    const CheckFailuresAllowed broken;  // the data is broken on purpose
    scene().CreateObject("EmptySet").AddComponent<BoxSetCollider>();
    GameObject& cart = Box("Cart", {0, 5, 0}, glm::vec3(1.0f), 10.0f);
    GameObject& load = cart.CreateChild("Load");
    load.AddComponent<BoxSetCollider>([](BoxSetCollider& s) {
        s.boxes = {BoxSetCollider::In(glm::mat4(1.0f), {6, 1, 6}, {0, 0, 0})};
    });
    StepFrames(1);
    bool emptyLogged = false, bodyLogged = false;
    for (const std::string& line : DebugLog::Lines()) {
        emptyLogged |= line.find("EmptySet") != std::string::npos;
        bodyLogged |= line.find("Load") != std::string::npos;
    }
    EXPECT_TRUE(emptyLogged);
    EXPECT_TRUE(bodyLogged);
    RaycastHit hit;
    EXPECT_FALSE(world.Raycast({2.5f, 20, 0}, {0, -1, 0}, 40, hit)) << "the set under the cart is not there";
}

}  // namespace
}  // namespace hh::test
