// A box standing on the top face of a static box (a crate on a ground tile) gets its
// contacts from a short cut: they must be the ones Bullet's full box-box test finds,
// and every case the short cut does not cover must go to that test. In a world, crates
// dropped on tiles like the town's come to rest on top and stay there.

#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/box_contact_algorithm.h"
#include "engine/physics/box_set_collider.h"
#include "engine/physics/bullet_math.h"
#include "physics_scene.h"

namespace hh::test {
namespace {

struct Contact {
    btVector3 normalOnB, pointOnB;
    btScalar depth;
};

struct Collect : btDiscreteCollisionDetectorInterface::Result {
    std::vector<Contact> contacts;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& normal, const btVector3& point, btScalar depth) override {
        contacts.push_back({normal, point, depth});
    }
};

btTransform Pose(glm::vec3 at, float yawDeg = 0.0f, float pitchDeg = 0.0f, float rollDeg = 0.0f) {
    const glm::quat q = glm::angleAxis(glm::radians(yawDeg), glm::vec3(0, 1, 0)) *
                        glm::angleAxis(glm::radians(pitchDeg), glm::vec3(1, 0, 0)) *
                        glm::angleAxis(glm::radians(rollDeg), glm::vec3(0, 0, 1));
    return btTransform(ToBt(q), ToBt(at));
}

// Lifts (or sinks) `box` so its lowest corner is `depth` below the top face of `base`.
btTransform Sunk(const btBoxShape& base, const btTransform& basePose, const btBoxShape& box, btTransform boxPose,
                 btScalar depth) {
    const btVector3 up = basePose.getBasis().getColumn(1);
    const btVector3 top = basePose.getOrigin() + up * base.getHalfExtentsWithMargin().y();
    const btVector3 e = box.getHalfExtentsWithMargin();
    btScalar low = BT_LARGE_FLOAT;
    for (int i = 0; i < 8; ++i) {
        const btVector3 local((i & 1) ? e.x() : -e.x(), (i & 2) ? e.y() : -e.y(), (i & 4) ? e.z() : -e.z());
        low = std::min(low, (boxPose * local - top).dot(up));
    }
    boxPose.setOrigin(boxPose.getOrigin() - up * (low + depth));
    return boxPose;
}

struct Case {
    const char* what;
    glm::vec3 baseSize;
    btTransform basePose;
    glm::vec3 boxSize;
    btTransform boxPose;  // before sinking
    float depth;          // of the lowest corner below the top face
    int contacts;         // -1: left to Bullet's own test
};

const glm::vec3 kTile{50.0f, 10.0f, 50.0f};
const glm::vec3 kCrate{1.0f, 1.0f, 1.0f};

std::vector<Case> Cases() {
    const btTransform tile = Pose({0, -5, 0});
    const btTransform farTile = Pose({425, -5, -375});
    const btTransform ramp = Pose({3, -5, 2}, 20.0f, 5.0f);
    return {
        {"flat in the middle", kTile, tile, kCrate, Pose({2, 0.5f, -3}), 0.002f, 4},
        {"turned about the vertical", kTile, tile, kCrate, Pose({-4, 0.5f, 7}, 30.0f), 0.001f, 4},
        {"tipped onto an edge", kTile, tile, kCrate, Pose({0, 1, 0}, 0.0f, 10.0f), 0.003f, 2},
        {"tipped onto a corner", kTile, tile, kCrate, Pose({5, 1, 5}, 15.0f, 7.0f, 11.0f), 0.004f, 1},
        {"steeply tipped, two corners in", kTile, tile, kCrate, Pose({1, 1, 1}, 0.0f, 40.0f, 1.0f), 0.02f, 2},
        {"on a tile far from the origin", kTile, farTile, kCrate, Pose({440, 0.5f, -390}, 12.0f), 0.001f, 4},
        {"on a turned and tilted base", kTile, ramp, kCrate, ramp * Pose({1, 5.5f, -2}), 0.002f, 4},
        {"a long foot on a tile", kTile, tile, {0.3f, 0.2f, 2.0f}, Pose({-10, 0.1f, 4}, 80.0f, 0.0f, 2.0f), 0.005f, 2},
        {"just clear of the face", kTile, tile, kCrate, Pose({0, 0.5f, 0}, 0.0f, 3.0f), -0.01f, 0},
        {"hanging over an edge", kTile, tile, kCrate, Pose({24.8f, 0.5f, 0}), 0.002f, -1},
        {"wider than its base (a kerb)", {0.3f, 0.15f, 20.0f}, Pose({0, 0.075f, 0}), kCrate,
         Pose({0, 0.65f, 0}), 0.002f, -1},
        {"centre below the face", kTile, tile, kCrate, Pose({0, 0, 0}), 0.6f, -1},
        {"halfway into a thin base", {20.0f, 0.2f, 20.0f}, Pose({0, -0.1f, 0}), {2, 2, 2}, Pose({0, 1, 0}), 0.15f, -1},
    };
}

TEST(BoxContacts, AStandingBoxGetsTheContactsOfBulletsBoxBoxTestOrIsLeftToIt) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        const auto base = MakeBoxShape(c.baseSize);
        const auto box = MakeBoxShape(c.boxSize);
        const btTransform boxPose = Sunk(*base, c.basePose, *box, c.boxPose, c.depth);
        RestingContact mine[4];
        const int n = RestingBoxContacts(*base, c.basePose, *box, boxPose, mine);
        ASSERT_EQ(n, c.contacts);
        if (n < 0) continue;

        // Bullet's test with the base first, as the broadphase pairs a static box with a
        // body added after it.
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_transformA = c.basePose;
        input.m_transformB = boxPose;
        Collect bullet;
        btBoxBoxDetector(base.get(), box.get()).getClosestPoints(input, bullet, nullptr);
        ASSERT_EQ(int(bullet.contacts.size()), n);
        const btVector3 up = c.basePose.getBasis().getColumn(1);
        for (const Contact& b : bullet.contacts) {
            EXPECT_LT((b.normalOnB + up).length(), 1e-4f) << "the normal on the box points into the base";
            int matches = 0;
            for (int i = 0; i < n; ++i)
                if ((mine[i].corner - b.pointOnB).length() < 1e-4f && std::abs(mine[i].depth + b.depth) < 1e-5f)
                    ++matches;
            EXPECT_EQ(matches, 1) << "at " << b.pointOnB.x() << ", " << b.pointOnB.y() << ", " << b.pointOnB.z();
        }
        for (int i = 0; i < n; ++i) EXPECT_GE(mine[i].depth, 0.0f);
    }
}

using StandingBoxes = PhysicsScene;

TEST_F(StandingBoxes, CratesDroppedOnGroundTilesComeToRestOnTopAndStayStill) {
    struct Drop {
        const char* what;
        glm::vec3 at;
        glm::vec3 turn;  // yaw, pitch, roll, degrees
        float top;       // where the bottom comes to rest
        bool sled;       // two runners of one body, in place of a crate
    };
    const Drop drops[] = {
        // Paired with the ground the other way round: a body older than the ground.
        {"made before the ground", {-18, 0.8f, -1}, {5, 0, 0}, 0.0f, false},
        {"flat", {-10, 0.8f, 3}, {0, 0, 0}, 0.0f, false},
        {"turned", {-14, 0.8f, -4}, {35, 0, 0}, 0.0f, false},
        {"tipped, landing on a corner", {-6, 1.5f, -8}, {20, 14, 9}, 0.0f, false},
        {"across the seam of two tiles", {0.1f, 0.8f, 6}, {10, 0, 0}, 0.0f, false},
        {"on the second tile", {12, 0.6f, 0}, {-50, 0, 0}, 0.0f, false},
        {"on the platform", {-30.5f, 1.0f, 0.4f}, {25, 0, 0}, 0.3f, false},
        {"a sled on its runners", {-20, 0.4f, 9}, {15, 0, 2}, 0.0f, true},
    };
    std::vector<GameObject*> bodies;
    auto drop = [&](const Drop& d) {
        GameObject& go = scene().CreateObject(d.sled ? "Sled" : "Crate");
        go.localPosition = d.at;
        go.localRotation = glm::angleAxis(glm::radians(d.turn.x), glm::vec3(0, 1, 0)) *
                           glm::angleAxis(glm::radians(d.turn.y), glm::vec3(1, 0, 0)) *
                           glm::angleAxis(glm::radians(d.turn.z), glm::vec3(0, 0, 1));
        engine.Batch([&] {
            go.AddComponent<RigidBody>([](RigidBody& rb) {
                rb.mass = 80.0f;
                rb.neverSleep = true;
            });
            if (!d.sled) {
                go.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = glm::vec3(1.0f); });
                return;
            }
            for (float side : {-0.75f, 0.75f}) {
                GameObject& runner = go.CreateChild("Runner");
                runner.localPosition = {side, 0.0f, 0.0f};
                runner.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {0.3f, 0.3f, 2.0f}; });
            }
        });
        bodies.push_back(&go);
    };
    drop(drops[0]);
    StepFrames(1);
    // Ground as the town lays it: 50 m tiles, 10 m deep, their tops at y = 0, in one
    // static box set; a low platform on one of them.
    GameObject& ground = scene().CreateObject("GroundCollider");
    ground.AddComponent<BoxSetCollider>([](BoxSetCollider& s) {
        for (int i = 0; i < 2; ++i)
            s.boxes.push_back(BoxSetCollider::In(glm::mat4(1.0f), kTile, {-25.0f + 50.0f * float(i), -5.0f, 0.0f}));
        s.boxes.push_back(BoxSetCollider::In(glm::mat4(1.0f), {3.0f, 0.3f, 3.0f}, {-30.0f, 0.15f, 0.0f}));
    });
    for (size_t i = 1; i < std::size(drops); ++i) drop(drops[i]);
    StepSeconds(3.0);
    std::vector<glm::vec3> settled;
    for (GameObject* b : bodies) settled.push_back(b->Position());
    StepSeconds(2.0);
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(drops[i].what);
        const GameObject& b = *bodies[i];
        const float half = drops[i].sled ? 0.15f : 0.5f;
        EXPECT_NEAR(b.Position().y, drops[i].top + half, 0.001f) << "rests on top";
        const float upright = std::max({std::abs(b.Up().y), std::abs(b.Right().y), std::abs(b.Forward().y)});
        EXPECT_GT(upright, 0.9999f) << "on a face";
        // An awake body turned off the tile's axes creeps by about half a millimetre a
        // second under Bullet's one friction direction per contact, on either contact test.
        EXPECT_LT(glm::length(b.Position() - settled[i]), 3e-3f) << "still, though never asleep";
        EXPECT_LT(glm::length(b.GetComponent<RigidBody>()->Velocity()), 0.01f);
    }
}

}  // namespace
}  // namespace hh::test
