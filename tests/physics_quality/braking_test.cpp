#include "rig_scene.h"

namespace hh::test {
namespace {

using Braking = RigScene;

// From 50 km/h on the flat, the player's brake (the ↓ key: the gearbox brakes until the
// truck stands, then would reverse) stops a rig within 30 m, alone or with the heaviest
// trailer behind the lightest truck.
TEST_F(Braking, FromFiftyKmhTheRigStopsWithinThirtyMetres) {
    struct Case {
        const char* name;
        const char* trailer;  // nullptr: the truck alone
        bool handbrakeToo;
    };
    const Case cases[] = {
        {"truck alone", nullptr, false},
        {"heaviest trailer", "RigAssets/IronTrailer", false},
        {"heaviest trailer, hand brake as well", "RigAssets/IronTrailer", true},
        {"oil trailer", "RigAssets/OilTrailer2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ground(2000.0f);
        GameObject& truck = Spawn("RigAssets/Voltrak1", {0.0f, 0.0f, -900.0f});
        auto& ctl = Controller(truck);
        StepSeconds(0.5);
        if (c.trailer) {
            GameObject& trailer = TrailerBehind(truck, c.trailer);
            StepSeconds(1.0);
            Hitch(truck, trailer);
        }
        ctl.input.throttle = 1.0f;
        for (int i = 0; i < 7200 && ctl.SpeedKmh() < 50.0f; ++i) StepFrames(1);
        ASSERT_GE(ctl.SpeedKmh(), 50.0f) << "never reached 50 km/h";
        const glm::vec3 from = truck.Position();
        float stoppedAfter = -1.0f;
        Drive(10.0f, [&] {
            ctl.input.throttle = -1.0f;
            ctl.input.handbrake = c.handbrakeToo;
            if (stoppedAfter < 0.0f && ctl.Speed() < 0.5f) stoppedAfter = glm::distance(truck.Position(), from);
        });
        EXPECT_GE(stoppedAfter, 0.0f) << "never stopped";
        EXPECT_LT(stoppedAfter, 30.0f);
        for (auto& r : scene().Roots()) engine.Destroy(*r);
        StepFrames(1);
    }
}

}  // namespace
}  // namespace hh::test
