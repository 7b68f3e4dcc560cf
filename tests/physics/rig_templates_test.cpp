/*
 * Spawns the truck and trailer templates and checks the parts, names, tags and measures that
 * hitching, the hitch camera and delivery depend on. The first tests inspect freshly spawned
 * copies, one of them by casting rays from the camera against the body mesh; the last one drives
 * trucks backwards under a parked trailer. RegisterRigTemplates takes a callback that receives a
 * truck's connector on spawning, and the tests use it to collect connectors or to attach a
 * recorder to them. It has to be registered before the trucks it should see are spawned. Tests
 * that reuse a spot destroy their objects and step a frame before the next spawn.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text_mesh.h"
#include "vehiclekit/follow_camera.h"
#include "tests/physics_quality/rig_scene.h"

namespace hh::test {
namespace {

using RigTemplates = RigScene;

// Counts components, not objects: an object with two matching colliders adds two. T cannot be
// deduced from a lambda, so callers name it, as in CountInTree<Collider>.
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
        // Model numbers run from 1 and the path list from 0, hence n - 1. The trucks stay alive
        // side by side, 10 m apart, until the test ends.
        GameObject& truck = Spawn(TruckTemplatePaths()[n - 1], {n * 10.0f, 0.0f, 0.0f});
        EXPECT_EQ(truck.name, "Voltrak" + std::to_string(n) + "(Clone)");
        EXPECT_EQ(truck.tag, "Truck");
        ASSERT_NE(truck.GetComponent<RigidBody>(), nullptr);
        auto* controller = truck.GetComponent<VehicleController>();
        ASSERT_NE(controller, nullptr);
        GameObject* connector = truck.FindChild("Connector");
        ASSERT_NE(connector, nullptr);
        ASSERT_FALSE(built.empty());
        // The callback must have received this copy's own connector, not one belonging to the
        // template or to an earlier truck.
        EXPECT_EQ(built.back(), connector);
        auto* trigger = connector->GetComponent<SphereCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger);
        // With the kingpin ball it catches within the hitch's 0.8 m, and no further.
        EXPECT_NEAR(trigger->radius + 0.06f, 0.8f, 0.01f);
        // Each model up the range is stronger and faster.
        EXPECT_GT(controller->tuning.engine.maxPower, lastPower);
        // Strictly greater than the model before, so the order of the template paths is part of
        // what is tested.
        EXPECT_GT(controller->tuning.engine.topSpeed, lastTop);
        lastPower = controller->tuning.engine.maxPower;
        lastTop = controller->tuning.engine.topSpeed;
    }
    EXPECT_EQ(built.size(), 6u);
    Spawn(TruckTemplatePaths()[0], {0.0f, 0.0f, 50.0f});
    EXPECT_EQ(built.size(), 7u);  // a second copy of the same truck gets its own
}

// Where a ray from `from` to `to` first meets a triangle of `mesh` (placed by `m`), as
// a fraction of the way; 2 when it meets none.
float FirstHit(const Mesh& mesh, const glm::mat4& m, glm::vec3 from, glm::vec3 to) {
    // Left at full length, so that t below is a fraction of the way: on a 10 m ray, a triangle 4 m
    // along gives 0.4. A triangle beyond the target gives more than 1.
    const glm::vec3 d = to - from;
    float best = 2.0f;
    // Writing i + 2 < size keeps an incomplete last triple out and, unlike size - 2, cannot wrap
    // around on an empty mesh.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = glm::vec3(m * glm::vec4(mesh.vertices[mesh.indices[i]], 1.0f));
        const glm::vec3 b = glm::vec3(m * glm::vec4(mesh.vertices[mesh.indices[i + 1]], 1.0f));
        const glm::vec3 c = glm::vec3(m * glm::vec4(mesh.vertices[mesh.indices[i + 2]], 1.0f));
        const glm::vec3 e1 = b - a, e2 = c - a, p = glm::cross(d, e2);
        const float det = glm::dot(e1, p);
        // A determinant near zero means the ray runs parallel to the triangle or the triangle has
        // no area, and the divisions below would blow up. The sign is not tested, so triangles
        // block the view from either side.
        if (std::abs(det) < 1e-9f) continue;
        const glm::vec3 s = from - a;
        const float u = glm::dot(s, p) / det;
        const glm::vec3 q = glm::cross(s, e1);
        const float v = glm::dot(d, q) / det;
        const float t = glm::dot(e2, q) / det;
        // u and v are the weights of corners b and c; the hit is inside when neither is negative
        // and their sum is at most 1. The lower bound on t drops triangles behind the eye or right
        // at it.
        if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f && t > 1e-4f && t < best) best = t;
    }
    return best;
}

// Every truck's hitch view sees its own fifth wheel and the ground behind it (where a
// trailer's kingpin comes from, straight behind or off to a side) past its cab, roof,
// spoiler and stacks, inside the view and above the read-outs along its bottom.
TEST_F(RigTemplates, EveryTrucksHitchViewSeesItsFifthWheelAndTheGroundBehindPastItsOwnBody) {
    const float halfFov = glm::radians(FollowCamera{}.hitchViewFieldOfView * 0.5f);
    for (const std::string& path : TruckTemplatePaths()) {
        SCOPED_TRACE(path);
        GameObject& truck = Spawn(path, {0.0f, 0.0f, 0.0f});
        const GameObject* eye = nullptr;
        std::vector<MeshRenderer*> meshes;
        truck.GetComponentsInChildren<MeshRenderer>(meshes);
        const MeshRenderer* body = nullptr;
        for (MeshRenderer* r : meshes)
            if (r->gameObject().name == "Body") body = r;
        // Runs at most once, since the step sets model to null: a lookup guarded against a missing
        // "Model". In that case eye stays null and the assertion below reports it.
        for (GameObject* model = truck.FindChild("Model"); model; model = nullptr) eye = model->FindChild("HitchCamera");
        ASSERT_NE(eye, nullptr);
        ASSERT_NE(body, nullptr);
        const glm::vec3 fifth = truck.FindChild("Connector")->Position() + glm::vec3(0.0f, 0.1f, 0.0f);
        // World coordinates that serve as truck coordinates only because the truck stands unmoved
        // at the origin, with no step run since it was spawned. Behind is -z; the ground points
        // lie 4 m and 8 m behind the fifth wheel, in the middle and to both sides.
        const glm::vec3 targets[] = {
            fifth,
            {0.0f, 0.0f, fifth.z - 4.0f},  {-1.5f, 0.0f, fifth.z - 4.0f}, {1.5f, 0.0f, fifth.z - 4.0f},
            {0.0f, 0.0f, fifth.z - 8.0f},  {-2.5f, 0.0f, fifth.z - 8.0f}, {2.5f, 0.0f, fifth.z - 8.0f},
        };
        const glm::vec3 from = eye->Position();
        for (const glm::vec3& to : targets) {
            SCOPED_TRACE(testing::Message() << "to " << to.x << ", " << to.y << ", " << to.z);
            // The limit is just under 1 so that a surface at the target itself, such as the fifth
            // wheel's own, does not count as hiding it. On a 5 m ray that forgives the last 5 mm.
            EXPECT_GT(FirstHit(*body->mesh, body->gameObject().WorldMatrix(), from, to), 0.999f) << "hidden by the body";
            // Turns the direction into the camera's own axes, where +z is forward and +y up.
            const glm::vec3 local = glm::inverse(eye->Rotation()) * (to - from);
            ASSERT_GT(local.z, 0.0f) << "behind the view";
            const float up = std::atan2(local.y, local.z);
            EXPECT_LT(up, halfFov * 0.95f) << "above the top of the view";
            // The tangent grows evenly with height on the screen: 0 is the middle and
            // -tan(halfFov) the bottom edge. Stopping at 0.6 of that keeps the lowest fifth of the
            // picture free for the read-outs.
            EXPECT_GT(std::tan(up), -0.6f * std::tan(halfFov)) << "down behind the read-outs";
        }
        engine.Destroy(truck);
        StepFrames(1);
    }
}

TEST_F(RigTemplates, EveryTrailerHasWhatTheHitchAndTheDeliveryZoneRelyOn) {
    float lightestTruck = 1e9f;
    for (int n = 1; n <= 6; ++n) lightestTruck = std::min(lightestTruck, TruckTuning(n).mass);
    for (const std::string& path : TrailerTemplatePaths()) {
        SCOPED_TRACE(path);
        GameObject& t = Spawn(path, {0.0f, kTrailerHitchHeight, 0.0f});
        EXPECT_TRUE(t.ActiveSelf());
        ASSERT_GT(t.ChildCount(), 0u);
        // The label is looked up by index, so it must remain the trailer's first child. The same
        // goes for the inactive first child of "Body" below.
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
        // Ties the load to the weakest puller, with 1 kg of slack for rounding. If the lightest
        // truck weighed 6000 kg, the limit would be 12001 kg, tighter than the 15000 above.
        EXPECT_LE(rb->mass, 2.0f * lightestTruck + 1.0f);
        auto* joint = t.GetComponent<ConfigurableJoint>();
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(joint->ConnectedBody(), nullptr);
        EXPECT_FLOAT_EQ(joint->yawLimit, 85.0f);
        EXPECT_FLOAT_EQ(joint->pitchLimit, 12.0f);
        EXPECT_FLOAT_EQ(joint->rollLimit, 3.0f);
        auto* physics = t.GetComponent<TrailerPhysics>();
        ASSERT_NE(physics, nullptr);
        // A trailer starts out unhitched: its joint holds no body and its own physics is off, yet
        // the wheel count must already be right.
        EXPECT_FALSE(physics->enabled());
        EXPECT_EQ(physics->WheelCount(), int(wheels->ChildCount()));
        engine.Destroy(t);
        StepFrames(1);
    }
}

// Records what enters the truck's connector trigger, as the game's hitch would see it.
class ConnectorWatch : public Component {
public:
    // Repeats are kept, so a hitch point that leaves the trigger and enters it again shows up as a
    // second entry.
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
        // The newest entry belongs to the truck just spawned. Earlier ones point into trucks
        // destroyed in previous rounds and must not be used.
        ConnectorWatch& watch = *watches.back();
        auto& c = Controller(truck);
        StepSeconds(0.5);
        GameObject& trailer = TrailerBehind(truck, "RigAssets/BoxTrailer", {0.0f, 0.0f, -6.0f});
        auto& truckHits = truck.AddComponent<EventLog>();
        StepSeconds(1.5);
        // Taken after the trailer has had 1.5 s to settle, so that sinking onto its supports is
        // not mistaken for a push.
        const glm::vec3 parked = trailer.Position();
        float t = 0.0f;
        Drive(15.0f, [&] {
            t += float(Step());
            const bool caught =
                std::find(watch.tags.begin(), watch.tags.end(), "TrailerConnector") != watch.tags.end();
            // Backs up at a crawl: light reverse throttle until 3 km/h (about 0.8 m/s) is reached,
            // then coasting until it drops below that. The tags are not cleared during the drive,
            // so once caught the truck stays on the brake.
            c.input.throttle = caught ? 0.0f : (c.SpeedKmh() > -3.0f ? -0.3f : 0.0f);
            c.input.brake = caught ? 1.0f : 0.0f;
        });
        int pins = int(std::count(watch.tags.begin(), watch.tags.end(), "TrailerConnector"));
        // None would mean the truck missed the kingpin, two that it slipped out of the trigger and
        // back in while stopping.
        EXPECT_EQ(pins, 1);
        EXPECT_LT(glm::length(trailer.Position() - parked), 0.01f) << "the truck pushed the trailer";
        // No solid contact with the trailer on the way (the trailer's deck may pass
        // through the connector trigger, which the hitch ignores by tag).
        for (const std::string& line : truckHits.lines)
            if (line.rfind("hit:", 0) == 0) {
                EXPECT_EQ(line, "hit:Ground");
            }
        const glm::vec3 gap = trailer.Position() - truck.FindChild("Connector")->Position();
        // The truck must also have stopped with the kingpin still in reach. The extra 0.1 m allows
        // for the pin's own 0.06 m ball, whose edge touches the trigger before its centre does.
        EXPECT_LT(glm::length(gap), kConnectorTriggerRadius + 0.1f);
        for (auto& r : scene().Roots()) engine.Destroy(*r);
        StepFrames(1);
    }
}

}  // namespace
}  // namespace hh::test
