// The town's signal posts with real physics: a rig running into one knocks it over and
// drives on, and a loose prop never rides along on a load.

#include "play_scene.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include <glm/gtx/quaternion.hpp>
#include "game/world/breakaway_prop.h"
#include "game/world/loose_prop.h"

namespace hh::test {
namespace {

float Yaw(glm::vec3 d) { return glm::degrees(std::atan2(d.x, d.z)); }

class StreetProps : public PlayScene {
protected:
    // Sets the truck in the middle of `junction` facing `post` and drives at it, pedal
    // held, until the post is knocked (or 5 s pass); the truck's speed just before.
    float DriveAtPost(GameObject& junction, GameObject& post, const BreakawayProp& prop) {
        const glm::vec3 centre = junction.Position();
        glm::vec3 toPost = post.Position() - centre;
        toPost.y = 0.0f;
        PlaceTruck(centre - glm::normalize(toPost) * 6.0f, Yaw(toPost));
        StepSeconds(0.5);
        float before = 0.0f;
        Controls().Press(VehicleControl::Accelerator);
        for (int i = 0; i < 100 && !prop.Knocked(); ++i) {
            StepSeconds(0.05);
            before = Controller().Speed();
        }
        return before;
    }
};

// From the middle of a junction, driven at a post on its corner: the post falls as a
// loose body pushed away from the truck, the truck keeps nearly all its speed (a post
// is no wall), and the junction no longer draws it standing. Each kind of post.
TEST_F(StreetProps, ARigDrivenIntoAPostKnocksItDownAndDrivesOn) {
    struct Case {
        const char* name;
        const char* post;
    };
    for (const Case& c : {Case{"a car signal", "Post0"}, Case{"a crossing signal", "Post1"}}) {
        SCOPED_TRACE(c.name);
        Load();
        GameObject* junction = engine.Find("TrafficLights")->Child(0);
        ASSERT_NE(junction, nullptr);
        GameObject& post = *junction->FindChild(c.post);
        BreakawayProp& prop = *post.GetComponent<BreakawayProp>();
        const float before = DriveAtPost(*junction, post, prop);
        ASSERT_TRUE(prop.Knocked());
        ASSERT_GT(before, 3.0f);
        StepSeconds(0.3);
        Controls().Release(VehicleControl::Accelerator);
        EXPECT_GT(Controller().Speed(), 0.8f * before) << "the post did not stop the truck";
        GameObject* loose = prop.Loose();
        ASSERT_NE(loose, nullptr);
        StepSeconds(2.0);
        // Fallen: lying low, off where it stood.
        EXPECT_LT(glm::dot(loose->Up(), glm::vec3(0, 1, 0)), 0.5f) << "tipped over";
        EXPECT_GT(glm::distance(loose->Position(), post.Position()), 1.0f);
        EXPECT_FALSE(post.GetComponent<BoxCollider>()->enabled());
    }
}

// A fallen post under the wheels never stalls a rig: pedal held on through the knock,
// the truck keeps its pace with the post tumbling under it; and a post lying across the
// lane ahead is driven over from a standstill, alone and towing, about as far as on an
// open road.
TEST_F(StreetProps, AFallenPostUnderTheWheelsNeverStallsARig) {
    Load();
    const glm::vec3 spawnAt = Truck().Position(), spawnFacing = Truck().Forward();
    GameObject* junction = engine.Find("TrafficLights")->Child(0);
    ASSERT_NE(junction, nullptr);
    GameObject& post = *junction->FindChild("Post0");
    BreakawayProp& prop = *post.GetComponent<BreakawayProp>();
    const float before = DriveAtPost(*junction, post, prop);
    ASSERT_TRUE(prop.Knocked());
    float slowest = before;
    for (int i = 0; i < 20; ++i) {  // 1 s: short of the buildings beyond the corner
        StepSeconds(0.05);
        slowest = std::min(slowest, Controller().Speed());
    }
    Controls().Release(VehicleControl::Accelerator);
    EXPECT_GT(slowest, 0.7f * before) << "slowed to " << slowest * 3.6f << " km/h";
    GameObject* loose = prop.Loose();
    ASSERT_NE(loose, nullptr);

    struct Case {
        const char* what;
        bool towing;
        bool post;
    };
    float open = 0.0f;  // m driven with no post, the same way
    for (const Case& c : {Case{"alone, open road", false, false}, Case{"alone, over the post", false, true},
                          Case{"towing, open road", true, false}, Case{"towing, over the post", true, true}}) {
        SCOPED_TRACE(c.what);
        if (c.towing) {
            if (!Hitched()) {
                PlaceBefore(Trailer(0), {0.0f, 0.0f, 0.3f});
                StepSeconds(0.5);
                ASSERT_TRUE(Hitched());
            }
            // Back in front of the trailer, straight, as hitched.
            Recovery().ResetTruck();
        } else {
            PlaceTruck(spawnAt, Yaw(spawnFacing));
        }
        StepSeconds(1.5);
        const glm::vec3 start = Truck().Position(), f = Truck().Forward(), r = Truck().Right();
        // Across the lane 6 m ahead of the truck's origin (under the front wheels in
        // about a second), or well behind the rig for the open road.
        const float ahead = c.post ? 6.0f : -40.0f;
        loose->SetPositionAndRotation(start + f * ahead + glm::vec3(0.0f, 0.15f, 0.0f) - r * 1.7f,
                                      glm::rotation(glm::vec3(0, 1, 0), r));
        if (auto* rb = loose->GetComponent<RigidBody>()) rb->SetVelocity(glm::vec3(0.0f));
        StepSeconds(0.3);
        Controls().Press(VehicleControl::Accelerator);
        StepSeconds(3.0);
        Controls().Release(VehicleControl::Accelerator);
        const float driven = glm::distance(Truck().Position(), start);
        if (!c.post) {
            open = driven;
        } else {
            EXPECT_GT(driven, 0.8f * open) << "held up by the post: " << driven << " m against " << open;
        }
        EXPECT_GT(Truck().Up().y, 0.95f);
    }
}

// People and cars do not knock posts over: only a body as heavy as a rig does.
TEST_F(StreetProps, APostStandsAgainstALightBody) {
    Load();
    GameObject& post = *engine.Find("TrafficLights")->Child(0)->FindChild("Post0");
    GameObject& crate = engine.ActiveScene().CreateObject("Crate");
    crate.SetPosition(post.Position() + glm::vec3(0.0f, 1.0f, 0.0f));
    crate.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = glm::vec3(0.5f); });
    crate.AddComponent<RigidBody>([](RigidBody& rb) { rb.mass = 80.0f; });
    StepSeconds(1.0);
    EXPECT_FALSE(post.GetComponent<BreakawayProp>()->Knocked());
}

// A prop dropped onto the load of a rig driving on is off it within a few seconds,
// wherever it lands on the deck.
TEST_F(StreetProps, APropDroppedOnAMovingTrailerIsShedWithinSeconds) {
    struct Case {
        const char* name;
        glm::vec3 on;  // where it is dropped, in the trailer's frame
    };
    const Case cases[] = {
        {"on the middle of the deck", {0.0f, 3.5f, -5.0f}},
        {"towards one side", {0.7f, 3.5f, -3.0f}},
        {"near the tail", {-0.4f, 3.5f, -8.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        GameObject& trailer = Trailer(0);
        PlaceBefore(trailer, {0.0f, 0.0f, 0.3f});
        StepSeconds(0.5);
        ASSERT_TRUE(Hitched());
        Controls().Press(VehicleControl::Accelerator);
        StepSeconds(2.0);
        GameObject& prop = engine.ActiveScene().CreateObject("Dropped");
        prop.SetPositionAndRotation(trailer.TransformPoint(c.on),
                                    trailer.Rotation() * glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
        prop.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {0.2f, 3.4f, 0.2f}; });
        auto& body = prop.AddComponent<RigidBody>([](RigidBody& rb) { rb.mass = 60.0f; });
        body.SetVelocity(trailer.GetComponent<RigidBody>()->Velocity());
        LooseProp& loose = prop.AddComponent<LooseProp>();
        bool landed = false;
        double off = -1.0;
        for (int i = 0; i < 100 && off < 0.0; ++i) {  // 5 s
            StepSeconds(0.05);
            landed = landed || loose.OnRig();
            const glm::vec3 local = trailer.InverseTransformPoint(prop.Position());
            if (landed && !loose.OnRig() && std::abs(local.x) > 1.5f) off = i * 0.05;
        }
        Controls().Release(VehicleControl::Accelerator);
        EXPECT_TRUE(landed) << "it came down on the load";
        EXPECT_GE(off, 0.0) << "still on the load after 5 s";
        EXPECT_LT(off, 3.0);
    }
}

}  // namespace
}  // namespace hh::test
