#include "rig_scene.h"

namespace hh::test {
namespace {

// Peak acceleration of a body's centre of mass, from its positions step by step (the
// same whether the parking lock or the solver moved it).
class PeakAcceleration {
public:
    void Sample(const RigidBody& body, double dt) {
        const glm::vec3 p = body.WorldCenterOfMass();
        if (n_ >= 2) peak_ = std::max(peak_, glm::length(p - 2.0f * p1_ + p2_) / float(dt * dt));
        p2_ = p1_;
        p1_ = p;
        ++n_;
    }
    float Peak() const { return peak_; }

private:
    glm::vec3 p1_{0.0f}, p2_{0.0f};
    int n_ = 0;
    float peak_ = 0.0f;
};

class Hitching : public RigScene {
protected:
    // A parked truck and, settled on its legs, a trailer whose kingpin misses the
    // connector by 0.36 m (0.2 across, 0.3 along) and which stands 8 degrees askew.
    void Place(bool truckMayRoll) {
        Ground();
        truck = &Spawn("RigAssets/Voltrak3", {0.0f, 0.0f, 0.0f});
        if (truckMayRoll) Controller(*truck).tuning.brakes.parkingSpeed = -1.0f;  // no parking lock
        StepSeconds(0.5);
        trailer = &TrailerBehind(*truck, "RigAssets/OilTrailer", {0.2f, 0.0f, -0.3f}, 8.0f);
        StepSeconds(1.5);
        ASSERT_TRUE(trailer->GetComponent<TrailerPhysics>()->IsFrozen());
    }

    GameObject* truck = nullptr;
    GameObject* trailer = nullptr;
};

TEST_F(Hitching, ANearMissClosesWithinASecondWithoutJoltingTheTruck) {
    struct Case {
        const char* name;
        bool snapFirst;    // the game's hitch: the root snapped onto the connector first
        bool truckMayRoll;  // no parking lock: the joint alone decides the jolt
        float backing = 0.0f;  // m/s the truck is still reversing at when it couples
    };
    const Case cases[] = {
        {"pull-in, parked truck", false, false},
        {"pull-in, rolling truck", false, true},
        {"game hitch, parked truck", true, false},
        {"game hitch, rolling truck", true, true},
        {"game hitch, truck still backing on", true, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.truckMayRoll);
        auto& joint = Joint(*trailer);
        const float yawBefore = Yaw(*trailer);
        auto& rb = *truck->GetComponent<RigidBody>();
        PeakAcceleration peak;
        if (c.backing > 0.0f) {
            rb.SetVelocity(-c.backing * truck->Forward());
            StepFrames(1);
            Drive(0.1f, [&] {
                Controller(*truck).input.throttle = -0.2f;
                peak.Sample(rb, Step());
            });
        }
        if (c.snapFirst) {
            Hitch(*truck, *trailer);
        } else {
            joint.autoConfigureConnectedAnchor = false;
            joint.connectedAnchor = kTruckFifthWheel;
            trailer->GetComponent<TrailerPhysics>()->SetEnabled(true);
            joint.SetConnectedBody(truck->GetComponent<RigidBody>());
        }
        float lockedAt = -1.0f, t = 0.0f;
        Drive(2.0f, [&] {
            Controller(*truck).input.throttle = 0.0f;
            Controller(*truck).input.brake = 1.0f;
            peak.Sample(rb, Step());
            t += float(Step());
            const bool within = joint.ConnectedBody() && joint.Gap() < 0.005f && joint.IsLocked();
            if (within && lockedAt < 0.0f) lockedAt = t;
            if (!within) lockedAt = -1.0f;
        });
        EXPECT_GE(lockedAt, 0.0f) << "never locked";
        EXPECT_LT(lockedAt, 1.0f);
        EXPECT_LT(peak.Peak(), 15.0f);
        // Yaw is free: the snapped trailer keeps standing askew (pulled in, it turns a
        // little about its axles as the kingpin comes across).
        EXPECT_NEAR(glm::degrees(Yaw(*trailer) - yawBefore), 0.0f, c.snapFirst ? 0.3f : 2.5f);
        for (auto& r : scene().Roots()) engine.Destroy(*r);
        StepFrames(1);
    }
}

}  // namespace
}  // namespace hh::test
