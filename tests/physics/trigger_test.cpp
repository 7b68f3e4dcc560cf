/*
 * Moves bodies into and out of trigger boxes, drops them on solid ones and casts rays, then
 * compares what was reported with exact expectations. EventLog components collect the events as
 * text lines such as "enter:Car", so a repeated or missing event changes the list. The logs are
 * attached before the movement under test, and frames are stepped before they are read. Layer
 * tests set the layer first and then have the collider or body take it up.
 */
#include <gtest/gtest.h>

#include "physics_scene.h"

namespace hh::test {
namespace {

using Triggers = PhysicsScene;

// A body gliding along +z at `speed` through a zone at the origin.
struct ZoneRun {
    // Plain pointers to what the scene holds. After the car is destroyed only the zone's pair may
    // still be used.
    GameObject* zone;
    GameObject* car;
    EventLog* zoneLog;
    EventLog* carLog;
};

class TriggerZone : public PhysicsScene {
protected:
    // The zone spans z -2 to 2 and the car is 2 long, so they overlap while the car's centre is
    // between -3 and 3. The default start of -6 leaves 3 m to go.
    ZoneRun Build(float startZ = -6.0f) {
        ZoneRun r{};
        r.zone = &TriggerBox("Zone", {0, 1, 0}, {4, 2, 4});
        r.zoneLog = &r.zone->AddComponent<EventLog>();
        r.car = &Box("Car", {0, 1, startZ}, {1.5f, 1, 2}, 500.0f);
        r.carLog = &r.car->AddComponent<EventLog>();
        auto* rb = r.car->GetComponent<RigidBody>();
        // No ground is laid here, so with gravity the car would drop out of the zone.
        rb->useGravity = false;
        rb->ApplySettings();
        return r;
    }
    // Sets the velocity again before each of the 120 steps per second, so the distance covered is
    // close to vz times seconds.
    void Drive(ZoneRun& r, float vz, float seconds) {
        for (int i = 0; i < int(seconds * 120); ++i) {
            r.car->GetComponent<RigidBody>()->SetVelocity({0, 0, vz});
            StepFrames(1);
        }
    }
};

TEST_F(TriggerZone, DrivingThroughGivesExactlyOneEnterAndOneExitToBothSides) {
    ZoneRun r = Build();
    // 2 m of travel brings the centre to -4 and the front to -3, still 1 m short of the zone.
    Drive(r, 4.0f, 0.5f);
    EXPECT_TRUE(r.zoneLog->lines.empty());  // not there yet
    Drive(r, 4.0f, 1.0f);
    EXPECT_EQ(r.zoneLog->lines, (std::vector<std::string>{"enter:Car"}));
    EXPECT_EQ(r.carLog->lines, (std::vector<std::string>{"enter:Zone"}));
    // 12 m further on, from about z = 0, the car is well clear of the far side.
    Drive(r, 4.0f, 3.0f);
    EXPECT_EQ(r.zoneLog->lines, (std::vector<std::string>{"enter:Car", "exit:Car"}));
    EXPECT_EQ(r.carLog->lines, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
}

TEST_F(TriggerZone, StayingInsideAndComingBackGiveOneEnterPerEntry) {
    ZoneRun r = Build(-1.0f);  // starts inside
    // Held still inside for 240 steps: staying must not repeat the enter.
    Drive(r, 0.0f, 2.0f);
    EXPECT_EQ(r.zoneLog->lines, (std::vector<std::string>{"enter:Car"}));
    // 8 m from z = -1 puts the centre at 7, beyond the 3 where the overlap ends.
    Drive(r, 4.0f, 2.0f);   // out at the far side
    Drive(r, -4.0f, 1.0f);  // back in
    Drive(r, 0.0f, 1.0f);
    EXPECT_EQ(r.zoneLog->lines, (std::vector<std::string>{"enter:Car", "exit:Car", "enter:Car"}));
}

TEST_F(TriggerZone, HidingOrDestroyingAnObjectInsideGivesItsExit) {
    struct Case {
        const char* name;
        bool destroy;
    };
    for (Case c : {Case{"hide", false}, Case{"destroy", true}}) {
        SCOPED_TRACE(c.name);
        ZoneRun r = Build(0.0f);
        StepFrames(2);
        ASSERT_EQ(r.zoneLog->lines, (std::vector<std::string>{"enter:Car"}));
        if (c.destroy)
            engine.Destroy(*r.car);
        else
            r.car->SetActive(false);
        StepFrames(2);
        EXPECT_EQ(r.zoneLog->lines, (std::vector<std::string>{"enter:Car", "exit:Car"}));
        if (!c.destroy) {
            r.car->SetActive(true);  // shown again inside: a new entry
            StepFrames(2);
            // Counted rather than compared as a list, because the exit from hiding lies between
            // the two entries.
            EXPECT_EQ(r.zoneLog->Count("enter:Car"), 2);
            // Only the hidden car is left to destroy; in the other case it is already gone.
            engine.Destroy(*r.car);
        }
        engine.Destroy(*r.zone);
        StepFrames(1);
    }
}

TEST_F(Triggers, EventsReachTheColliderObjectAndItsBodyObjectWithTheOtherColliderObject) {
    // A body whose collider sits on a child, like a trailer's tagged body collider.
    GameObject& trailer = scene().CreateObject("Trailer");
    // The 2 m collider then spans z -6 to -4, clear of the zone's -1.5 to 1.5, so the only entry
    // comes from the teleport below.
    trailer.localPosition = {0, 1, -5};
    GameObject* bodyPart = nullptr;
    engine.Batch([&] {
        trailer.AddComponent<RigidBody>([](RigidBody& rb) {
            rb.mass = 1000;
            rb.useGravity = false;
        });
        // Kept in an outer variable because the part is needed again as soon as Batch returns.
        bodyPart = &trailer.CreateChild("BodyCollider");
        bodyPart->AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {2, 2, 2}; });
    });
    auto& rootLog = trailer.AddComponent<EventLog>();
    auto& partLog = bodyPart->AddComponent<EventLog>();
    GameObject& zone = TriggerBox("Zone", {0, 1, 0}, {3, 3, 3});
    auto& zoneLog = zone.AddComponent<EventLog>();
    trailer.SetPosition({0, 1, 0});
    StepFrames(2);
    // The zone is told of the child that holds the collider, not of the trailer root, while root
    // and child both hear of the zone.
    EXPECT_EQ(zoneLog.lines, (std::vector<std::string>{"enter:BodyCollider"}));
    EXPECT_EQ(rootLog.lines, (std::vector<std::string>{"enter:Zone"}));
    EXPECT_EQ(partLog.lines, (std::vector<std::string>{"enter:Zone"}));
}

TEST_F(Triggers, SolidContactsReportOneCollisionEnterAndTriggersOnABodyIgnoreThatBody) {
    Ground();
    GameObject& crate = Box("Crate", {0, 2, 0}, glm::vec3(1.0f), 50.0f);
    auto& crateLog = crate.AddComponent<EventLog>();
    // A trigger riding on the crate itself.
    GameObject& sensor = crate.CreateChild("Sensor");
    // A radius of 0.6 around a crate with a half side of 0.5 means the sensor overlaps its own
    // crate all the time, yet neither may be reported to the crate.
    sensor.AddComponent<SphereCollider>([](SphereCollider& s) {
        s.radius = 0.6f;
        s.isTrigger = true;
    });
    StepSeconds(2.0);
    EXPECT_EQ(crateLog.Count("hit:Ground"), 1);
    EXPECT_EQ(crateLog.Count("enter:Crate"), 0);
    EXPECT_EQ(crateLog.Count("enter:Sensor"), 0);
}

TEST_F(Triggers, RayCastsSeeOnlyTheLayersAskedForAndSkipTriggersUnlessAsked) {
    GameObject& near = Box("Near", {0, 0, 5}, glm::vec3(1.0f), 0.0f);
    near.layer = 3;
    GameObject& far = Box("Far", {0, 0, 10}, glm::vec3(1.0f), 0.0f);
    far.layer = 0;
    GameObject& zone = TriggerBox("Zone", {0, 0, 2}, glm::vec3(1.0f));
    (void)zone;
    // Layers are read when a collider enters the world: rebuild after setting them.
    near.GetComponent<Collider>()->Rebuild();
    far.GetComponent<Collider>()->Rebuild();
    StepFrames(1);

    struct Case {
        // Bit n admits layer n: 1u << 3 finds Near, and 1u << 7 finds nothing as no object here is
        // on layer 7.
        uint32_t mask;
        bool triggers;
        // Null where the ray should hit nothing.
        const char* expect;
        // To the front face: Near is centred at 5 with a half size of 0.5, hence 4.5.
        float distance;
    };
    const Case cases[] = {
        {PhysicsWorld::kAllLayers, false, "Near", 4.5f},
        {1u << 0, false, "Far", 9.5f},
        {1u << 3, false, "Near", 4.5f},
        {PhysicsWorld::kAllLayers, true, "Zone", 1.5f},
        {1u << 7, false, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool got = world.Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, hit, c.mask, c.triggers);
        SCOPED_TRACE(c.expect ? c.expect : "nothing");
        ASSERT_EQ(got, c.expect != nullptr);
        // After a miss there is no hit to compare.
        if (!got) continue;
        EXPECT_EQ(hit.gameObject->name, c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 0.01f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace hh::test

namespace hh::test {
namespace {

TEST_F(Triggers, LayersSetToIgnoreEachOtherNeitherCollideNorReport) {
    world.IgnoreLayerCollision(4, 5);
    Ground();
    // Its top is at 1 + 0.1 = 1.1, so a 0.5 cube resting on it has its centre at 1.35.
    GameObject& shelf = Box("Shelf", {0, 1, 0}, {4, 0.2f, 4}, 0.0f);
    shelf.layer = 4;
    shelf.GetComponent<Collider>()->Rebuild();
    GameObject& ghost = Box("Ghost", {0, 3, 0}, glm::vec3(0.5f), 5.0f);
    ghost.layer = 5;
    ghost.GetComponent<RigidBody>()->ApplySettings();
    // Keeps its default layer, which proves the shelf does stop bodies that are not told to ignore
    // it.
    GameObject& solid = Box("Solid", {1, 3, 0}, glm::vec3(0.5f), 5.0f);
    // Covers x -1.5 to -0.5, so the ghost falling at x = 0 passes beside it and enters only when
    // moved there.
    GameObject& sensor = TriggerBox("Sensor", {-1, 1, 0}, glm::vec3(1.0f));
    sensor.layer = 4;
    sensor.GetComponent<Collider>()->Rebuild();
    auto& seen = sensor.AddComponent<EventLog>();
    StepSeconds(2.0);
    EXPECT_NEAR(solid.Position().y, 1.35f, 0.03f);  // on the shelf
    EXPECT_NEAR(ghost.Position().y, 0.25f, 0.03f);  // through it, onto the ground
    ghost.SetPosition({-1, 1, 0});                    // into the sensor
    StepFrames(3);
    EXPECT_TRUE(seen.lines.empty());
}

}  // namespace
}  // namespace hh::test
