/*
 * Spawns a trailer, steps the simulation and checks its freeze state, landing legs, wheels and
 * joint as it is parked, hitched, hidden and destroyed. State is read both straight after a call
 * and after stepping, which separates effects that must be immediate from those that need
 * simulated time. When a test makes the hitch by hand, TrailerPhysics is enabled before the joint
 * gets its connected body.
 */
#include <gtest/gtest.h>

#include "tests/physics_quality/rig_scene.h"

namespace hh::test {
namespace {

using TrailerRunningGear = RigScene;

// Reads the collider's enabled flag, not the legs' pose. The trailer must have a child of this
// name with a collider, since neither lookup is checked.
bool LegsDown(const GameObject& trailer) {
    return trailer.FindChild("Landing Legs")->GetComponent<Collider>()->enabled();
}

TEST_F(TrailerRunningGear, ParkedItFreezesHitchedItUnfreezesInTheSameStepAndLiftsItsLegs) {
    Ground();
    GameObject& truck = Spawn("RigAssets/Voltrak1", {0.0f, 0.0f, 0.0f});
    StepSeconds(0.5);
    GameObject& trailer = TrailerBehind(truck, "RigAssets/OilTrailer2");
    auto& physics = *trailer.GetComponent<TrailerPhysics>();
    auto& body = *trailer.GetComponent<RigidBody>();
    StepSeconds(0.1);
    EXPECT_FALSE(physics.IsFrozen());  // still settling
    StepSeconds(1.5);
    EXPECT_TRUE(physics.IsFrozen());
    EXPECT_EQ(body.GetConstraints(), unsigned(RigidBody::FreezeAll));
    EXPECT_TRUE(LegsDown(trailer));

    // No frame is stepped before the next three checks, so SetEnabled itself must clear the
    // constraints and lift the legs.
    physics.SetEnabled(true);
    EXPECT_EQ(body.GetConstraints(), 0u);
    EXPECT_FALSE(physics.IsFrozen());
    EXPECT_FALSE(LegsDown(trailer));
    EXPECT_FALSE(physics.IsTowed());  // no truck on the joint yet
    Joint(trailer).SetConnectedBody(truck.GetComponent<RigidBody>());
    StepFrames(1);
    EXPECT_TRUE(physics.IsTowed());

    // The legs must be down before the next step, while freezing again is given 2 s to settle.
    Detach(trailer);
    EXPECT_TRUE(LegsDown(trailer));
    StepSeconds(2.0);
    EXPECT_TRUE(physics.IsFrozen());
}

TEST_F(TrailerRunningGear, ItsWheelsRollWhenSwitchedOnAndHoldWhenSwitchedOff) {
    // A trailer with its legs lifted, its nose held at hitch height by a prop that can
    // only slide, pushed backwards and let go: free wheels roll on, locked ones drag.
    struct Case {
        const char* name;
        bool wheelsOn;
    };
    for (Case k : {Case{"rolling", true}, Case{"locked", false}}) {
        SCOPED_TRACE(k.name);
        Ground();
        GameObject& trailer = Spawn("RigAssets/BoxTrailer", {0.0f, kTrailerHitchHeight, 0.0f});
        GameObject& prop = Box("Prop", {0.0f, kTrailerHitchHeight, 0.0f}, glm::vec3(0.3f), 500.0f);
        // Without gravity and with its height and rotation frozen, the prop carries the nose yet
        // stays free to slide along x and z.
        prop.GetComponent<RigidBody>()->useGravity = false;
        prop.GetComponent<RigidBody>()->ApplySettings();
        prop.GetComponent<RigidBody>()->SetConstraints(RigidBody::FreezePositionY | RigidBody::FreezeRotation);
        auto& joint = Joint(trailer);
        joint.SetConnectedBody(prop.GetComponent<RigidBody>());
        auto& physics = *trailer.GetComponent<TrailerPhysics>();
        physics.SetEnabled(true);
        for (auto& w : trailer.FindChild("Wheel Colliders")->Children())
            w->GetComponent<WheelCollider>()->SetEnabled(k.wheelsOn);
        StepSeconds(0.5);
        // Two seconds at a forced 1 m/s, then two with nothing pushing. The push is towards -z, so
        // v is negated below: 0.8 means four fifths of the speed is left.
        Drive(2.0f, [&] { prop.GetComponent<RigidBody>()->SetVelocity({0.0f, 0.0f, -1.0f}); });
        Drive(2.0f, [] {});
        const float v = -trailer.GetComponent<RigidBody>()->Velocity().z;
        if (k.wheelsOn)
            EXPECT_GT(v, 0.8f);  // rolls on
        else
            EXPECT_LT(v, 0.3f);  // the locked wheels stop it
        // Empties the scene so that the next case does not build its ground and trailer on top of
        // these.
        for (auto& r : scene().Roots()) engine.Destroy(*r);
        StepFrames(1);
    }
}

}  // namespace
}  // namespace hh::test

namespace hh::test {
namespace {

TEST_F(TrailerRunningGear, HidingShowingAndDestroyingAHitchedTrailerLeavesTheWorldClean) {
    Ground(1000.0f);
    GameObject& truck = Spawn("RigAssets/Voltrak2", {0.0f, 0.0f, 0.0f});
    auto& c = Controller(truck);
    StepSeconds(0.5);
    GameObject& trailer = TrailerBehind(truck, "RigAssets/WoodTrailer");
    StepSeconds(1.0);
    Hitch(truck, trailer);
    auto drive = [&] { c.input.throttle = c.SpeedKmh() < 20.0f ? 0.5f : 0.0f; };
    Drive(3.0f, drive);
    ASSERT_NE(c.Trailer(), nullptr);

    // Hidden while hitched and moving: the controller must drop the trailer and the body must
    // leave the world.
    trailer.SetActive(false);
    Drive(1.0f, drive);
    EXPECT_EQ(c.Trailer(), nullptr);
    EXPECT_FALSE(trailer.GetComponent<RigidBody>()->InWorld());

    trailer.SetActive(true);  // back, still parented and joined
    Drive(2.0f, drive);
    EXPECT_NE(c.Trailer(), nullptr);
    EXPECT_LT(Joint(trailer).Gap(), 0.05f);

    // Destroyed while still joined. A truck still above 10 km/h a second later is not being held
    // back by what it towed.
    engine.Destroy(trailer);
    Drive(1.0f, drive);
    EXPECT_EQ(c.Trailer(), nullptr);
    EXPECT_GT(c.SpeedKmh(), 10.0f);
    engine.Destroy(truck);
    StepFrames(2);
    EXPECT_EQ(scene().FindObjectOfType<VehicleController>(), nullptr);
}

}  // namespace
}  // namespace hh::test
