#include <gtest/gtest.h>

#include "engine/physics/configurable_joint.h"
#include "physics_scene.h"

namespace hh::test {
namespace {

using RigidBodies = PhysicsScene;

TEST_F(RigidBodies, ABoxFallsAndRestsOnTheGroundAndItsObjectFollows) {
    Ground();
    GameObject& box = Box("Crate", {0, 3, 0}, glm::vec3(1.0f), 100.0f);
    StepSeconds(2.0);
    EXPECT_NEAR(box.Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box.Position().x, 0.0f, 0.01f);
    EXPECT_LT(glm::length(box.GetComponent<RigidBody>()->Velocity()), 0.05f);
}

struct FreezeCase {
    const char* name;
    unsigned flags;
    glm::vec3 push;          // velocity given at the start
    glm::vec3 expectMoved;   // 1 where the position may change
};

TEST_F(RigidBodies, FrozenAxesHoldAndClearingThemLetsTheBodyMoveAgain) {
    const FreezeCase cases[] = {
        {"all", RigidBody::FreezeAll, {2, 0, 2}, {0, 0, 0}},
        {"x only", RigidBody::FreezePositionX, {2, 2, 2}, {0, 1, 1}},
        {"position", RigidBody::FreezePosition, {2, 3, 2}, {0, 0, 0}},
    };
    for (const FreezeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& go = Box(std::string("Body ") + c.name, {0, 10, 0}, glm::vec3(1.0f), 10.0f);
        auto& rb = *go.GetComponent<RigidBody>();
        rb.useGravity = false;
        rb.ApplySettings();
        StepFrames(1);
        rb.SetConstraints(c.flags);
        rb.SetVelocity(c.push);
        const glm::vec3 start = go.Position();
        StepSeconds(0.5);
        const glm::vec3 moved = glm::abs(go.Position() - start);
        for (int axis = 0; axis < 3; ++axis) {
            if (c.expectMoved[axis] > 0)
                EXPECT_GT(moved[axis], 0.1f) << "axis " << axis;
            else
                EXPECT_LT(moved[axis], 1e-4f) << "axis " << axis;
        }
        rb.SetConstraints(RigidBody::None);
        EXPECT_EQ(rb.GetConstraints(), 0u);
        rb.SetVelocity({1, 1, 1});
        const glm::vec3 before = go.Position();
        StepSeconds(0.5);
        EXPECT_GT(glm::length(go.Position() - before), 0.5f);
        engine.Destroy(go);
        StepFrames(1);
    }
}

TEST_F(RigidBodies, GameCodeTeleportsADynamicBodyAndAChildBodyKeepsThePosePhysicsGaveIt) {
    Ground();
    GameObject& truck = Box("Truck", {0, 0.5f, 0}, {2, 1, 4}, 1000.0f);
    GameObject& trailer = Box("Trailer", {0, 0.5f, -6}, {2, 1, 6}, 1000.0f);
    StepSeconds(0.5);

    // Teleport, as a hitch moving a trailer does.
    trailer.SetPosition({0, 0.5f, -5.0f});
    StepFrames(1);
    EXPECT_NEAR(trailer.Position().z, -5.0f, 0.01f);

    // Parented with the world pose kept: moving the parent body must not drag the
    // child body's physics pose along with the hierarchy.
    trailer.SetParent(&truck, true);
    truck.GetComponent<RigidBody>()->SetVelocity({0, 0, 3});
    StepFrames(2);
    EXPECT_NEAR(trailer.Position().z, -5.0f, 0.01f);
    EXPECT_GT(truck.Position().z, 0.02f);
}

TEST_F(RigidBodies, AJointConnectedAtRunTimeTowsAndClearingItLetsGo) {
    Ground();
    GameObject& truck = Box("Truck", {0, 0.5f, 0}, {2, 1, 4}, 2000.0f);
    GameObject& trailer = Box("Trailer", {0, 0.5f, -5}, {2, 1, 5}, 1000.0f);
    auto& joint = trailer.AddComponent<ConfigurableJoint>([](ConfigurableJoint& j) { j.anchor = {0, 0, 2.5f}; });
    auto& truckBody = *truck.GetComponent<RigidBody>();
    StepSeconds(0.3);

    auto pull = [&](float seconds) {
        for (int i = 0; i < int(seconds * 120); ++i) {
            truckBody.SetVelocity({0, truckBody.Velocity().y, 2.0f});
            StepFrames(1);
        }
    };
    joint.SetConnectedBody(&truckBody);
    pull(1.0f);
    EXPECT_TRUE(joint.IsLocked());
    EXPECT_LT(joint.Gap(), 0.01f);
    EXPECT_NEAR(trailer.Position().z, truck.Position().z - 5.0f, 0.02f);

    joint.SetConnectedBody(nullptr);
    StepFrames(1);
    EXPECT_EQ(joint.ConnectedBody(), nullptr);
    const float trailerZ = trailer.Position().z;
    pull(1.0f);
    EXPECT_GT(truck.Position().z - trailer.Position().z, 5.5f);  // the truck drove away
    EXPECT_LT(std::abs(trailer.Position().z - trailerZ), 0.6f);  // the trailer only slid
}

TEST_F(RigidBodies, AJointReleasesWhenTheConnectedBodyIsDestroyed) {
    GameObject& a = Box("A", {0, 5, 0}, glm::vec3(1.0f), 10.0f);
    GameObject& b = Box("B", {0, 5, -2}, glm::vec3(1.0f), 10.0f);
    a.GetComponent<RigidBody>()->useGravity = false;
    a.GetComponent<RigidBody>()->ApplySettings();
    auto& joint = b.AddComponent<ConfigurableJoint>([](ConfigurableJoint& j) { j.anchor = {0, 0, 1}; });
    joint.SetConnectedBody(a.GetComponent<RigidBody>());
    StepFrames(10);
    EXPECT_NEAR(b.Position().y, 5.0f, 0.05f);  // held up by the weightless one
    engine.Destroy(a);
    StepSeconds(0.5);
    EXPECT_EQ(joint.ConnectedBody(), nullptr);
    EXPECT_LT(b.Position().y, 4.0f);  // falls freely
}

// A free body spun about an axis: a cube keeps spinning as it was (it feels no
// gyroscopic torque), while a brick spun about its middle axis tumbles end over end
// and a brick spun about its longest or shortest axis stays on it.
TEST_F(RigidBodies, SpinningBodiesTumbleOnlyAboutTheirMiddleAxis) {
    struct Case {
        const char* what;
        glm::vec3 size, spin;  // spin in rad/s, about the body's own axes
        bool tumbles;
    };
    const Case cases[] = {
        {"a cube", glm::vec3(1.0f), {0.05f, 3.0f, 0.0f}, false},
        {"a brick about its middle axis", {0.4f, 1.0f, 2.0f}, {0.05f, 3.0f, 0.0f}, true},
        {"a brick about its shortest axis", {0.4f, 1.0f, 2.0f}, {3.0f, 0.05f, 0.0f}, false},
        {"a brick about its longest axis", {0.4f, 1.0f, 2.0f}, {0.0f, 0.05f, 3.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& body = Box("Spinner", {0, 50, 0}, c.size, 10.0f);
        auto& rb = *body.GetComponent<RigidBody>();
        rb.useGravity = false;
        rb.angularDamping = 0.0f;
        rb.ApplySettings();
        StepFrames(1);
        rb.SetAngularVelocity(c.spin);
        const glm::vec3 axis = glm::normalize(c.spin);
        const glm::vec3 main = std::abs(c.spin.x) > 1.0f ? glm::vec3(1, 0, 0)
                               : std::abs(c.spin.y) > 1.0f ? glm::vec3(0, 1, 0)
                                                           : glm::vec3(0, 0, 1);
        float leastAlong = 1.0f;  // of the spun axis along its first direction
        for (int i = 0; i < 8 * 120; ++i) {
            StepFrames(1);
            leastAlong = std::min(leastAlong, glm::dot(body.Rotation() * main, main));
        }
        if (c.tumbles) {
            EXPECT_LT(leastAlong, -0.5f) << "turned end over end";
        } else {
            EXPECT_GT(leastAlong, 0.99f) << "stays on its axis";
            EXPECT_LT(glm::length(rb.AngularVelocity() - glm::length(c.spin) * axis), 0.05f);
        }
        engine.Destroy(body);
        StepFrames(1);
    }
}

}  // namespace
}  // namespace hh::test

namespace hh::test {
namespace {

TEST_F(RigidBodies, DrawingPosesLieBetweenTheLastTwoStepsByTheClockInterpolation) {
    GameObject& ball = Box("Ball", {0, 100, 0}, glm::vec3(1.0f), 1.0f);
    GameObject& decal = ball.CreateChild("Decal");
    decal.localPosition = {0, 0.5f, 0};
    StepFrames(10);
    const float before = ball.Position().y;
    StepFrames(1);
    const float after = ball.Position().y;
    ASSERT_LT(after, before);
    // Half a step later in real time: no new step yet, the frame is halfway to the next.
    engine.Step(Step() * 0.5);
    EXPECT_NEAR(engine.clock.interpolation, 0.5, 1e-6);
    const float a = float(engine.clock.interpolation);
    EXPECT_NEAR(world.InterpolatedWorldMatrix(ball)[3].y, before + (after - before) * a, 1e-4f);
    // Children of a body move with its drawn pose.
    EXPECT_NEAR(world.InterpolatedWorldMatrix(decal)[3].y, before + (after - before) * a + 0.5f, 1e-4f);
    // Static objects are drawn where they are.
    GameObject& post = Box("Post", {5, 0, 0}, glm::vec3(1.0f), 0.0f);
    EXPECT_EQ(world.InterpolatedWorldMatrix(post), post.WorldMatrix());
}

}  // namespace
}  // namespace hh::test
