// Ray casts see objects where the game last put them, without a physics step in
// between, although bodies are not re-synced for every ray.

#include <gtest/gtest.h>

#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigid_body.h"
#include "physics/physics_scene.h"

namespace hh::test {
namespace {

class RaycastTest : public PhysicsScene {
protected:
    // A downward ray at (x, z): the name of what it hits first, or "".
    std::string Down(float x, float z) {
        RaycastHit hit;
        if (!world.Raycast({x, 20.0f, z}, {0, -1, 0}, 40.0f, hit) || !hit.gameObject) return "";
        return hit.gameObject->name;
    }
};

TEST_F(RaycastTest, AMovedObjectIsHitInItsNewPlaceBeforeTheNextStep) {
    struct Case {
        const char* kind;
        float mass;
        bool kinematic;
    };
    for (const Case& c : {Case{"dynamic", 10.0f, false}, Case{"kinematic", 10.0f, true}, Case{"static", 0.0f, false}}) {
        SCOPED_TRACE(c.kind);
        GameObject& box = Box(c.kind, {0, 5, 0}, glm::vec3(1.0f), c.mass);
        if (c.kinematic) box.GetComponent<RigidBody>()->isKinematic = true;
        if (RigidBody* rb = box.GetComponent<RigidBody>()) rb->useGravity = false;
        StepFrames(2);
        ASSERT_EQ(Down(0, 0), c.kind);

        // Moved within a frame, after a ray has already been cast in it.
        box.SetPosition({30, 5, 0});
        EXPECT_EQ(Down(30, 0), c.kind) << "seen in its new place";
        EXPECT_EQ(Down(0, 0), "") << "gone from its old one";

        // Moved again by re-parenting under a moved parent.
        GameObject& carrier = scene().CreateObject("Carrier");
        carrier.localPosition = {-30, 0, 0};
        box.localPosition = {0, 5, 0};
        box.SetParent(&carrier, false);
        EXPECT_EQ(Down(-30, 0), c.kind) << "follows its new parent";

        // A pose written straight into the object is seen from the next frame on.
        box.SetParent(nullptr, true);
        box.localPosition = {0, 5, 30};
        engine.Step(0.0);
        EXPECT_EQ(Down(0, 30), c.kind);
        engine.Destroy(box);
        engine.Destroy(carrier);
        StepFrames(1);
    }
}

TEST_F(RaycastTest, ABodyTheStepMovedIsHitWhereItLanded) {
    Ground();
    GameObject& box = Box("Falling", {0, 10, 0}, glm::vec3(1.0f), 10.0f);
    StepFrames(1);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 20, 0}, {0, -1, 0}, 40, hit));
    const float before = hit.point.y;
    StepSeconds(0.5);  // falls a metre or so
    ASSERT_TRUE(world.Raycast({0, 20, 0}, {0, -1, 0}, 40, hit));
    EXPECT_EQ(hit.gameObject, &box);
    EXPECT_NEAR(hit.point.y, box.Position().y + 0.5f, 0.02f);
    EXPECT_LT(hit.point.y, before - 0.5f);
}

}  // namespace
}  // namespace hh::test
