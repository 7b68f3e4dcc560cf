/*
 * Drives trucks and rigs through the shared rig scene and measures how far they creep once they
 * should be at rest. Both tests spawn a truck, let it settle, drop a trailer behind it and hitch
 * the two. They then feed driver input before every physics step and compare positions with ones
 * recorded earlier. The order matters: a reference position is taken only after settling, so
 * suspension travel and the landing on the legs don't count as creep.
 */
#include "rig_scene.h"

namespace hh::test {
namespace {

using Parking = RigScene;

// Distance moved along the ground (the slope's plane), metres.
float AlongGround(glm::vec3 d, float slope) {
    // The ground rises by `slope` per metre of z, so its normal is (0, 1, -slope) before scaling.
    // Removing the part of d along it leaves sinking on the springs out: on the flat, d = (0,
    // -0.02, 0) gives 0.
    const glm::vec3 n = glm::normalize(glm::vec3(0.0f, 1.0f, -slope));
    return glm::length(d - glm::dot(d, n) * n);
}

TEST_F(Parking, ABrakedTruckAndABrakedRigStayPutForAMinuteOnTheFlatAndOnAFivePercentSlope) {
    struct Case {
        const char* name;
        float slope;
        bool hitched;
        bool handbrakeOnly = false;
    };
    const Case cases[] = {
        {"truck, flat", 0.0f, false},
        {"truck, 5 %", 0.05f, false},
        {"rig, flat", 0.0f, true},
        {"rig, 5 %", 0.05f, true},
        {"rig, 5 %, hand brake only", 0.05f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ground(400.0f, c.slope);
        // Spawned a little way up the slope, facing uphill.
        GameObject& truck = Spawn("RigAssets/Voltrak1", {0.0f, 100.0f * c.slope, 100.0f});
        auto& controller = Controller(truck);
        StepSeconds(0.5);
        GameObject* trailer = nullptr;
        if (c.hitched) {
            trailer = &TrailerBehind(truck, "RigAssets/IronTrailer");
            StepSeconds(1.0);
            Hitch(truck, *trailer);
        }
        // With handbrakeOnly the service brake is held at 0, so the hand brake alone must hold the
        // rig.
        auto hold = [&] {
            controller.input.brake = c.handbrakeOnly ? 0.0f : 1.0f;
            controller.input.handbrake = c.handbrakeOnly;
        };
        Drive(3.0f, hold);  // settle
        const glm::vec3 truckAt = truck.Position();
        const glm::vec3 trailerAt = trailer ? trailer->Position() : glm::vec3(0.0f);
        Drive(60.0f, hold);
        EXPECT_TRUE(controller.IsParked());
        EXPECT_LT(AlongGround(truck.Position() - truckAt, c.slope), 0.01f);
        if (trailer) {
            EXPECT_LT(AlongGround(trailer->Position() - trailerAt, c.slope), 0.01f);
        }
        // The next case lays its own ground and spawns at the same z, so this case's objects have
        // to go first.
        for (auto& r : scene().Roots()) engine.Destroy(*r);
        StepFrames(1);
    }
}

TEST_F(Parking, ADetachedTrailerSettlesOnItsLegsFreezesAndStaysPut) {
    Ground();
    GameObject& truck = Spawn("RigAssets/Voltrak3", {0.0f, 0.0f, 0.0f});
    auto& controller = Controller(truck);
    StepSeconds(0.5);
    GameObject& trailer = TrailerBehind(truck, "RigAssets/WoodTrailer");
    StepSeconds(1.0);
    Hitch(truck, trailer);
    // Half throttle below 15 km/h and none above it, which keeps the rig rolling near that speed.
    Drive(8.0f, [&] { controller.input.throttle = controller.SpeedKmh() < 15.0f ? 0.5f : 0.0f; });
    Drive(6.0f, [&] {
        controller.input.throttle = 0.0f;
        controller.input.brake = 1.0f;
    });
    Detach(trailer);
    auto& physics = *trailer.GetComponent<TrailerPhysics>();
    Drive(4.0f, [&] { controller.input.brake = 1.0f; });
    EXPECT_TRUE(physics.IsFrozen());
    // Nose on its legs, at the height of a truck's connector: the next hitch snaps it
    // across, not up or down.
    EXPECT_NEAR(trailer.Position().y, truck.FindChild("Connector")->Position().y, 0.03f);

    // The truck drives away; the trailer does not follow or move.
    const glm::vec3 parkedAt = trailer.Position();
    Drive(5.0f, [&] {
        controller.input.brake = 0.0f;
        controller.input.throttle = 0.6f;
    });
    // Shows that the truck really left; otherwise a still trailer would prove nothing.
    EXPECT_GT(glm::length(truck.Position() - parkedAt), 8.0f);
    EXPECT_LT(glm::length(trailer.Position() - parkedAt), 0.005f);
}

}  // namespace
}  // namespace hh::test
