#include <map>

#include "rig_scene.h"

namespace hh::test {
namespace {

using Zones = RigScene;

// Counts, per object of the rig, what a delivery-zone trigger saw.
class ZoneCounter : public Component {
public:
    std::map<std::string, int> enters, exits;
    void OnTriggerEnter(GameObject& other) override { ++enters[other.name]; }
    void OnTriggerExit(GameObject& other) override { ++exits[other.name]; }
};

TEST_F(Zones, ARigDrivingThroughAZoneGivesExactlyOneEnterAndOneExitPerCollider) {
    Ground(1000.0f);
    // A thin trigger strip on the road too: the wheels must not see it.
    GameObject& strip = TriggerBox("Strip", {0.0f, 0.02f, 40.0f}, {8.0f, 0.04f, 1.0f});
    auto& stripSeen = strip.AddComponent<ZoneCounter>();
    GameObject& zone = TriggerBox("Zone", {0.0f, 2.0f, 60.0f}, {6.0f, 4.0f, 16.0f});
    auto& seen = zone.AddComponent<ZoneCounter>();

    GameObject& truck = Spawn("RigAssets/Voltrak5", {0.0f, 0.0f, 0.0f});
    auto& c = Controller(truck);
    StepSeconds(0.5);
    GameObject& trailer = TrailerBehind(truck, "RigAssets/HouseContainerTrailer2");
    StepSeconds(1.0);
    Hitch(truck, trailer);
    float lowest = 1e9f;
    Drive(25.0f, [&] {
        c.input.throttle = c.SpeedKmh() < 20.0f ? 0.5f : 0.0f;
        c.input.steer = std::clamp(-0.2f * truck.Position().x - 1.5f * std::sin(Yaw(truck)), -1.0f, 1.0f);
        if (truck.Position().z > 35.0f && truck.Position().z < 45.0f) lowest = std::min(lowest, truck.Position().y);
    });
    ASSERT_GT(trailer.Position().z, 80.0f) << "the rig did not get through";

    const std::vector<std::string> expected{"Frame", "Cab", "FifthWheel", "Body", "HitchPoint"};
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(seen.enters[name], 1);
        EXPECT_EQ(seen.exits[name], 1);
    }
    for (auto& [name, n] : seen.enters) EXPECT_EQ(n, 1) << name;
    EXPECT_EQ(seen.enters.count("Landing Legs"), 0u);  // lifted while towed
    EXPECT_EQ(seen.enters.count("Connector"), 0u);     // triggers do not see triggers

    // The strip lies under the chassis: no collider reaches down to it and the
    // wheels rolled over it as if it were not there.
    EXPECT_TRUE(stripSeen.enters.empty());
    EXPECT_GT(lowest, -0.1f);
    EXPECT_LT(lowest, 0.05f);
}

}  // namespace
}  // namespace hh::test
