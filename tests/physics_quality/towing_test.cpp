#include "rig_scene.h"

namespace hh::test {
namespace {

using Towing = RigScene;

// Point between the trailer's two axles, on the ground plane.
glm::vec3 TrailerAxle(const GameObject& trailer) {
    return trailer.TransformPoint({0.0f, 0.0f, (kTrailerAxle0Z + kTrailerAxle1Z) * 0.5f});
}

TEST_F(Towing, AfterALaneChangeAt30KmhTheTrailerTracksTheTruck) {
    Ground(2000.0f);
    GameObject& truck = Spawn("RigAssets/Voltrak2", {0.0f, 0.0f, -900.0f});
    auto& c = Controller(truck);
    StepSeconds(0.5);
    GameObject& trailer = TrailerBehind(truck, "RigAssets/OilTrailer");
    StepSeconds(1.0);
    Hitch(truck, trailer);

    // Hold 30 km/h (a simple speed and lane keeper, as a driver would).
    float lane = 0.0f;
    auto keep = [&] {
        const float v = c.SpeedKmh();
        c.input.throttle = std::clamp((30.0f - v) * 0.3f, 0.0f, 1.0f);
        c.input.brake = v > 32.0f ? 0.3f : 0.0f;
        const float lateral = truck.Position().x - lane;
        c.input.steer = std::clamp(-0.15f * lateral - 1.5f * std::sin(Yaw(truck)), -1.0f, 1.0f);
    };
    Drive(25.0f, keep);
    ASSERT_NEAR(c.SpeedKmh(), 30.0f, 2.0f);
    lane = 3.5f;  // one lane to the right
    Drive(10.0f, keep);

    // From 10 s after the change: the trailer follows the truck's track.
    std::vector<glm::vec3> track;
    float worstOffTrack = 0.0f, worstArticulation = 0.0f, worstGap = 0.0f;
    Drive(20.0f, [&] {
        keep();
        track.push_back(truck.FindChild("Connector")->Position());
        const glm::vec3 axle = TrailerAxle(trailer);
        float nearest = 1e9f;
        for (const glm::vec3& p : track) nearest = std::min(nearest, glm::length(glm::vec2(p.x - axle.x, p.z - axle.z)));
        // Only once the axle has reached the recorded part of the track.
        if (axle.z > track.front().z) worstOffTrack = std::max(worstOffTrack, nearest);
        worstArticulation = std::max(worstArticulation, std::abs(c.Articulation()));
        worstGap = std::max(worstGap, Joint(trailer).Gap());
    });
    EXPECT_NEAR(truck.Position().x, lane, 0.1f);
    EXPECT_LT(worstOffTrack, 0.05f);
    EXPECT_LT(glm::degrees(worstArticulation), 0.5f);
    EXPECT_LT(worstGap, 0.01f);
}

TEST_F(Towing, AHitchedRigReachesCruisingSpeedAndStopsInAStraightLine) {
    Ground(2000.0f);
    GameObject& truck = Spawn("RigAssets/Voltrak1", {0.0f, 0.0f, -900.0f});
    auto& c = Controller(truck);
    StepSeconds(0.5);
    GameObject& trailer = TrailerBehind(truck, "RigAssets/IronTrailer");  // the heaviest pair
    StepSeconds(1.0);
    Hitch(truck, trailer);
    float reached60 = -1.0f, t = 0.0f;
    Drive(40.0f, [&] {
        c.input.throttle = 1.0f;
        t += float(Step());
        if (reached60 < 0 && c.SpeedKmh() >= 60.0f) reached60 = t;
    });
    EXPECT_GT(reached60, 0.0f) << "never reached 60 km/h";
    EXPECT_LT(reached60, 35.0f);
    const glm::vec3 from = truck.Position();
    Drive(15.0f, [&] {
        c.input.throttle = 0.0f;
        c.input.brake = 1.0f;
    });
    EXPECT_LT(std::abs(c.Speed()), 0.05f);
    EXPECT_LT(std::abs(truck.Position().x - from.x), 0.2f);    // no swerve
    EXPECT_LT(glm::degrees(std::abs(c.Articulation())), 1.0f);  // no jackknife
    EXPECT_LT(truck.Position().z - from.z, 120.0f);
}

}  // namespace
}  // namespace hh::test
