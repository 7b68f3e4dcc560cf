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

// Backing with the assist, the wheel asks for a hitch angle: full steer is the assist's
// largest, part steer a share of it, and the truck's steering is worked out to reach and
// hold it. Right sends the trailer's tail to the truck's right (its nose turns towards -x).
// Held for 25 s, whatever is asked, the rig never folds past the limit; letting go
// brings the trailer back straight.
TEST_F(Reversing, TheAssistHoldsTheHitchAngleTheWheelAsksForAndNeverFoldsTheRig) {
    struct Case {
        const char* truck;
        const char* trailer;
        float steer;  // the driver's wheel, -1..1
    };
    const Case cases[] = {
        {"RigAssets/Voltrak2", "RigAssets/HouseContainerTrailer", 0.0f},
        {"RigAssets/Voltrak2", "RigAssets/HouseContainerTrailer", 1.0f / 3.0f},
        {"RigAssets/Voltrak2", "RigAssets/HouseContainerTrailer", -2.0f / 3.0f},
        {"RigAssets/Voltrak2", "RigAssets/HouseContainerTrailer", 1.0f},
        {"RigAssets/Voltrak5", "RigAssets/BoxTrailer", -1.0f / 3.0f},
        {"RigAssets/Voltrak5", "RigAssets/BoxTrailer", 2.0f / 3.0f},
        {"RigAssets/Voltrak5", "RigAssets/BoxTrailer", -1.0f},
    };
    for (const Case& k : cases) {
        Ground(2000.0f);
        GameObject& truck = Spawn(k.truck, {0.0f, 0.0f, 0.0f});
        auto& c = Controller(truck);
        const float asked = k.steer * c.tuning.steering.reversingAssistMaxAngle;
        SCOPED_TRACE(std::string(k.truck) + " asked " + std::to_string(asked) + " degrees");
        StepSeconds(0.5);
        GameObject& trailer = TrailerBehind(truck, k.trailer);
        StepSeconds(1.0);
        Hitch(truck, trailer);
        StepSeconds(1.0);
        auto reverse = [&c](float steer) {
            return [&c, steer] {
                c.input.throttle = -std::clamp((4.0f - -c.SpeedKmh()) * 0.4f, 0.0f, 1.0f);
                c.input.steer = steer;
            };
        };
        // The rig folds at a crawl: the time it takes to come within 3 degrees of the
        // asked angle, then the worst it strays from 5 s after that on.
        float worst = 0.0f, worstHeld = 0.0f;
        float elapsed = 0.0f, reached = -1.0f;
        RunFor(25.0f, [&] {
            reverse(k.steer)();
            const float a = glm::degrees(c.Articulation());
            worst = std::max(worst, std::abs(a));
            // The articulation's + is the tail to -x, the wheel's + the tail to +x.
            const float error = std::abs(-a - asked);
            if (reached < 0.0f && error < 3.0f) reached = elapsed;
            if (reached >= 0.0f && elapsed > reached + 5.0f) worstHeld = std::max(worstHeld, error);
            elapsed += float(Step());
        });
        EXPECT_GE(reached, 0.0f) << "never reached the asked angle";
        EXPECT_LT(reached, 12.0f);
        EXPECT_LT(worstHeld, 3.0f);
        EXPECT_LT(worst, c.tuning.steering.reversingAssistFoldLimit);
        if (std::abs(asked) > 10.0f) {
            EXPECT_EQ(TrailerTailX(trailer, truck) > 0.0f, asked > 0.0f) << "tail went the other way";
        }
        RunFor(25.0f, reverse(0.0f));
        EXPECT_LT(std::abs(glm::degrees(c.Articulation())), 2.0f);
        for (auto& r : scene().Roots()) engine.Destroy(*r);
        StepFrames(1);
    }
}

}  // namespace
}  // namespace hh::test
