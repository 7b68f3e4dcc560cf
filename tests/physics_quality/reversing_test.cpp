#include "rig_scene.h"

namespace hh::test {
namespace {

using Reversing = RigScene;

// Reverses the rig at 4 km/h, nudges the wheel for a second with the assist out of the
// loop (with it, the wheel asks for an articulation instead), then holds the wheel
// straight for 30 s; returns the largest articulation after the nudge (degrees).
float ReverseAfterPulse(RigScene& s, GameObject& truck, bool assist) {
    auto& c = *truck.GetComponent<VehicleController>();
    c.reversingAssist = false;
    auto hold = [&](float steer) {
        return [&c, steer] {
            const float v = -c.SpeedKmh();
            c.input.throttle = -std::clamp((4.0f - v) * 0.4f, 0.0f, 1.0f);
            c.input.steer = steer;
        };
    };
    s.RunFor(4.0f, hold(0.0f));
    s.RunFor(1.0f, hold(0.15f));
    c.reversingAssist = assist;
    float worst = 0.0f;
    s.RunFor(30.0f, [&] {
        hold(0.0f)();
        worst = std::max(worst, std::abs(c.Articulation()));
    });
    EXPECT_NEAR(c.SpeedKmh(), -4.0f, 0.5f);
    return glm::degrees(worst);
}

TEST_F(Reversing, TheAssistHoldsAPushedTrailerStraightAfterASteeringPulseWhereItWouldJackknife) {
    struct Case {
        const char* name;
        bool assist;
    };
    for (Case k : {Case{"assist", true}, Case{"no assist", false}}) {
        SCOPED_TRACE(k.name);
        Ground(2000.0f);
        GameObject& truck = Spawn("RigAssets/Voltrak4", {0.0f, 0.0f, 0.0f});
        StepSeconds(0.5);
        GameObject& trailer = TrailerBehind(truck, "RigAssets/BoxTrailer");
        StepSeconds(1.0);
        Hitch(truck, trailer);
        StepSeconds(1.0);
        const float worst = ReverseAfterPulse(*this, truck, k.assist);
        if (k.assist)
            EXPECT_LT(worst, 2.0f);
        else
            EXPECT_GT(worst, 10.0f);  // open loop the pulse grows into a jackknife
        for (auto& r : scene().Roots()) engine.Destroy(*r);
        StepFrames(1);
    }
}

TEST_F(Reversing, WithTheAssistTheWheelSteersTheTrailerAndLettingGoStraightensIt) {
    Ground(2000.0f);
    GameObject& truck = Spawn("RigAssets/Voltrak2", {0.0f, 0.0f, 0.0f});
    auto& c = Controller(truck);
    StepSeconds(0.5);
    GameObject& trailer = TrailerBehind(truck, "RigAssets/HouseContainerTrailer");
    StepSeconds(1.0);
    Hitch(truck, trailer);
    auto reverse = [&](float steer) {
        return [&c, steer] {
            c.input.throttle = c.SpeedKmh() > -4.0f ? -0.4f : 0.0f;
            c.input.steer = steer;
        };
    };
    RunFor(12.0f, reverse(1.0f));
    // Steering right sends the trailer's tail to the truck's right (+x): its nose turns
    // towards -x.
    EXPECT_LT(glm::degrees(c.Articulation()), -10.0f);
    EXPECT_GT(glm::degrees(c.Articulation()), -25.0f);
    EXPECT_GT(TrailerTailX(trailer, truck), 0.0f) << "tail went the other way";
    RunFor(25.0f, reverse(0.0f));
    EXPECT_LT(std::abs(glm::degrees(c.Articulation())), 2.0f);
}

}  // namespace
}  // namespace hh::test
