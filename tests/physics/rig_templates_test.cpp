#include <gtest/gtest.h>

#include "engine/ui/text_mesh.h"
#include "tests/physics_quality/rig_scene.h"

namespace hh::test {
namespace {

using RigTemplates = RigScene;

template <class T>
int CountInTree(const GameObject& root, const std::function<bool(const GameObject&, T&)>& pred) {
    std::vector<T*> all;
    root.GetComponentsInChildren<T>(all, true);
    int n = 0;
    for (T* c : all) n += pred(c->gameObject(), *c) ? 1 : 0;
    return n;
}

TEST_F(RigTemplates, EveryTruckCarriesItsBodyControllerAndAHitchTriggerThatEachCopyHandsToTheGame) {
    std::vector<GameObject*> built;
    RegisterRigTemplates(engine.templates, [&](GameObject& connector) { built.push_back(&connector); });
    float lastPower = 0.0f, lastTop = 0.0f;
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        GameObject& truck = Spawn(TruckTemplatePaths()[n - 1], {n * 10.0f, 0.0f, 0.0f});
        EXPECT_EQ(truck.name, "Voltrak" + std::to_string(n) + "(Clone)");
        EXPECT_EQ(truck.tag, "Truck");
        ASSERT_NE(truck.GetComponent<RigidBody>(), nullptr);
        auto* controller = truck.GetComponent<VehicleController>();
        ASSERT_NE(controller, nullptr);
        GameObject* connector = truck.FindChild("Connector");
        ASSERT_NE(connector, nullptr);
        ASSERT_FALSE(built.empty());
        EXPECT_EQ(built.back(), connector);
        auto* trigger = connector->GetComponent<SphereCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger);
        // With the kingpin ball it catches within the hitch's 0.8 m, and no further.
        EXPECT_NEAR(trigger->radius + 0.06f, 0.8f, 0.01f);
        // Each model up the range is stronger and faster.
        EXPECT_GT(controller->tuning.maxPower, lastPower);
        EXPECT_GT(controller->tuning.topSpeed, lastTop);
        lastPower = controller->tuning.maxPower;
        lastTop = controller->tuning.topSpeed;
    }
    EXPECT_EQ(built.size(), 6u);
    Spawn(TruckTemplatePaths()[0], {0.0f, 0.0f, 50.0f});
    EXPECT_EQ(built.size(), 7u);  // a second copy of the same truck gets its own
}

TEST_F(RigTemplates, EveryTrailerHasWhatTheHitchAndTheDeliveryZoneRelyOn) {
    float lightestTruck = 1e9f;
    for (int n = 1; n <= 6; ++n) lightestTruck = std::min(lightestTruck, TruckTuning(n).mass);
    for (const std::string& path : TrailerTemplatePaths()) {
        SCOPED_TRACE(path);
        GameObject& t = Spawn(path, {0.0f, kTrailerHitchHeight, 0.0f});
        EXPECT_TRUE(t.ActiveSelf());
        ASSERT_GT(t.ChildCount(), 0u);
        EXPECT_NE(t.Child(0)->GetComponent<TextMesh>(), nullptr);
        GameObject* body = t.FindChild("Body");
        ASSERT_NE(body, nullptr);
        ASSERT_GT(body->ChildCount(), 0u);
        EXPECT_FALSE(body->Child(0)->ActiveSelf());
        GameObject* wheels = t.FindChild("Wheel Colliders");
        ASSERT_NE(wheels, nullptr);
        ASSERT_GE(wheels->ChildCount(), 4u);
        for (auto& w : wheels->Children()) EXPECT_NE(w->GetComponent<WheelCollider>(), nullptr) << w->name;

        const int trailerTagged = CountInTree<Collider>(t, [](const GameObject& go, Collider&) {
            return go.tag == "Trailer";
        });
        EXPECT_EQ(trailerTagged, 1);
        const int pins = CountInTree<Collider>(t, [&](const GameObject& go, Collider& c) {
            return go.tag == "TrailerConnector" && !c.isTrigger &&
                   glm::length(go.Position() + c.center - t.Position()) < 0.05f;
        });
        EXPECT_EQ(pins, 1) << "one small hitch-point collider at the kingpin";

        auto* rb = t.GetComponent<RigidBody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_GE(rb->mass, 8000.0f);
        EXPECT_LE(rb->mass, 15000.0f);
        EXPECT_LE(rb->mass, 2.0f * lightestTruck + 1.0f);
        auto* joint = t.GetComponent<ConfigurableJoint>();
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(joint->ConnectedBody(), nullptr);
        EXPECT_FLOAT_EQ(joint->yawLimit, 85.0f);
        EXPECT_FLOAT_EQ(joint->pitchLimit, 12.0f);
        EXPECT_FLOAT_EQ(joint->rollLimit, 3.0f);
        auto* physics = t.GetComponent<TrailerPhysics>();
        ASSERT_NE(physics, nullptr);
        EXPECT_FALSE(physics->enabled());
        EXPECT_EQ(physics->WheelCount(), int(wheels->ChildCount()));
        engine.Destroy(t);
        StepFrames(1);
    }
}

// Records what enters the truck's connector trigger, as the game's hitch would see it.
class ConnectorWatch : public Component {
public:
    std::vector<std::string> tags;
    void OnTriggerEnter(GameObject& other) override { tags.push_back(other.tag); }
};

TEST_F(RigTemplates, BackingATruckUnderAParkedTrailerCatchesItsHitchPointOnceWithoutBumpingIt) {
    std::vector<ConnectorWatch*> watches;
    RegisterRigTemplates(engine.templates,
                         [&](GameObject& connector) { watches.push_back(&connector.AddComponent<ConnectorWatch>()); });
    for (int n : {1, 2, 6}) {  // cab-over and long-nose cabs
        SCOPED_TRACE(n);
        Ground();
        GameObject& truck = Spawn(TruckTemplatePaths()[n - 1], {0.0f, 0.0f, 0.0f});
        ConnectorWatch& watch = *watches.back();
        auto& c = Controller(truck);
        StepSeconds(0.5);
        GameObject& trailer = TrailerBehind(truck, "RigAssets/BoxTrailer", {0.0f, 0.0f, -6.0f});
        auto& truckHits = truck.AddComponent<EventLog>();
        StepSeconds(1.5);
        const glm::vec3 parked = trailer.Position();
        float t = 0.0f;
        Drive(15.0f, [&] {
            t += float(Step());
            const bool caught =
                std::find(watch.tags.begin(), watch.tags.end(), "TrailerConnector") != watch.tags.end();
            c.input.throttle = caught ? 0.0f : (c.SpeedKmh() > -3.0f ? -0.3f : 0.0f);
            c.input.brake = caught ? 1.0f : 0.0f;
        });
        int pins = int(std::count(watch.tags.begin(), watch.tags.end(), "TrailerConnector"));
        EXPECT_EQ(pins, 1);
        EXPECT_LT(glm::length(trailer.Position() - parked), 0.01f) << "the truck pushed the trailer";
        // No solid contact with the trailer on the way (the trailer's deck may pass
        // through the connector trigger, which the hitch ignores by tag).
        for (const std::string& line : truckHits.lines)
            if (line.rfind("hit:", 0) == 0) {
                EXPECT_EQ(line, "hit:Ground");
            }
        const glm::vec3 gap = trailer.Position() - truck.FindChild("Connector")->Position();
        EXPECT_LT(glm::length(gap), kConnectorTriggerRadius + 0.1f);
        for (auto& r : scene().Roots()) engine.Destroy(*r);
        StepFrames(1);
    }
}

}  // namespace
}  // namespace hh::test
