/*
 * Sets up the town's traffic: templates for cars and pedestrians, junctions with signals, bus
 * stops with waiting people, and the spawner's lists of templates. Registration stores builders
 * under numbered paths, and the spawner is later given those same paths, so both loops must cover
 * the same ranges. Each signalled junction becomes one object that owns its lamps, posts and
 * signal, with the posts sharing a record of which have been knocked over. Pedestrians and waiting
 * passengers are built from the same model, collider and animator helpers.
 */
#include "game/scenes/traffic_layout.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/animator.h"
#include "engine/core/engine.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "game/scenes/traffic_models.h"
#include "game/world/breakaway_prop.h"
#include "game/world/city_map.h"
#include "game/world/passanger.h"
#include "game/world/traffic_car.h"
#include "game/world/traffic_lanes.h"
#include "game/world/traffic_light_system.h"
#include "game/world/traffic_pedestrian.h"
#include "game/world/traffic_signal.h"
#include "game/world/traffic_spawner.h"

namespace hh {

namespace {

constexpr float kCarPostHeight = 4.2f;   // m: the pole and the head on it
constexpr float kWalkPostHeight = 2.8f;  // m

// Registration and the spawner both take their paths from these two helpers, so a changed prefix
// stays in step on both sides.
std::string CarPath(int kind) { return "Traffic/Car" + std::to_string(kind); }
std::string PersonPath(int look) { return "Traffic/Person" + std::to_string(look); }

// The size is the full extent and the centre is relative to the object's origin: a person 1.8 m
// tall centred at 0.9 m stands exactly on the ground, while the car's box spans 0.05 to 1.55 m.
void AddKinematicBox(GameObject& go, float mass, const glm::vec3& size, const glm::vec3& centre) {
    go.AddComponent<RigidBody>([&](RigidBody& rb) {
        rb.isKinematic = true;
        rb.useGravity = false;
        rb.mass = mass;
    });
    go.AddComponent<BoxCollider>([&](BoxCollider& b) {
        b.size = size;
        b.center = centre;
    });
}

void AddPersonAnimator(GameObject& go) {
    go.AddComponent<Animator>([](Animator& a) {
        a.clips = PersonClips();
        a.transitions = PersonTransitions();
    });
}

}  // namespace

// Takes the inner nodes only, leaving out the grid's outer ring: a grid size of 5 would give
// indices 1 to 3 each way, so 9 junctions. The list is built on the first call and the reference
// stays valid afterwards.
const std::vector<int>& SignalledJunctions() {
    static const std::vector<int> nodes = [] {
        std::vector<int> out;
        for (int iz = 1; iz + 1 < city::kGridSize; ++iz)
            for (int ix = 1; ix + 1 < city::kGridSize; ++ix) out.push_back(city::NodeIndex(ix, iz));
        return out;
    }();
    return nodes;
}

void RegisterTrafficTemplates(Templates& templates) {
    for (int kind = 0; kind < kTrafficCarKinds; ++kind)
        templates.Register(CarPath(kind), [kind](GameObject& root) {
            BuildTrafficCarModel(root, kind);
            // Solid for the truck to bump; moved by the spawner, never by physics.
            AddKinematicBox(root, 1200.0f, {1.8f, 1.5f, 4.2f}, {0.0f, 0.8f, 0.0f});
            root.AddComponent<TrafficCar>();
        });
    for (int look = 0; look < kTrafficPersonLooks; ++look)
        templates.Register(PersonPath(look), [look](GameObject& root) {
            root.tag = look % 2 == 1 ? "FemalePedestrain" : "Pedestrain";
            BuildWalkingPersonModel(root, look);
            AddKinematicBox(root, 70.0f, {0.6f, 1.8f, 0.5f}, {0.0f, 0.9f, 0.0f});
            AddPersonAnimator(root);
            root.AddComponent<TrafficPedestrian>([look](TrafficPedestrian& p) {
                // Spreads the pace over five steps from 1.15 to 1.35, repeating by look: look 7
                // gives 7 % 5 = 2, so 1.25.
                p.walkSpeed = 1.15f + 0.05f * float(look % 5);
            });
        });
}

void BuildTrafficLights(Scene& scene) {
    GameObject& all = scene.CreateObject("TrafficLights");
    for (int node : SignalledJunctions()) {
        GameObject& j = all.CreateChild("Lights" + std::to_string(node));
        const glm::vec2 c = city::NodePosition(node);
        // The map is flat, so its second coordinate becomes the world's z.
        j.localPosition = {c.x, 0.0f, c.y};
        BuildSignalHeads(j);
        std::vector<Handle<GameObject>> phases;
        for (int k = 0; k < signal_plan::kPhaseCount; ++k) {
            GameObject& phase = j.CreateChild("Phase" + std::to_string(k));
            BuildSignalPhaseLamps(phase, k);
            // Phase 0 alone starts visible; the handles are stored in phase order, so an index in
            // the list is the phase number.
            phase.SetActive(k == 0);
            phases.emplace_back(phase);
        }
        TrafficLightSystem& lamps =
            j.AddComponent<TrafficLightSystem>([&](TrafficLightSystem& t) { t.trafficLights = phases; });
        // The posts, on the pavement at the corners: each knocked over on its own by a
        // rig running into it, and left out of the junction's meshes from then on.
        auto knocked = std::make_shared<uint32_t>(0u);
        // The knock callbacks outlive this function, so they hold a handle that can read null and
        // a shared mask instead of references to locals.
        Handle<GameObject> junction(j);
        int post = 0;
        for (const SignalPostPlace& place : SignalPosts()) {
            GameObject& go = j.CreateChild("Post" + std::to_string(post));
            go.localPosition = place.at;
            go.localRotation = place.facing;
            const float height = place.car ? kCarPostHeight : kWalkPostHeight;
            // The post number is copied because the counter moves on after each post, and the
            // callback needs its own bit.
            go.AddComponent<BreakawayProp>([&, bit = post](BreakawayProp& b) {
                b.size = {0.3f, height, 0.3f};
                b.centre = {0.0f, 0.5f * height, 0.0f};
                b.looseMesh = SignalPostMesh(place.car);
                b.looseMaterial = SignalPostMaterial();
                b.onKnocked = [junction, knocked, bit] {
                    *knocked |= 1u << bit;
                    // The whole mask is passed, so posts knocked earlier stay out too: after posts
                    // 0 and 3 it is 1 | 8 = 9.
                    if (GameObject* jn = junction.get()) RebuildSignalMeshes(*jn, *knocked);
                };
            });
            ++post;
        }
        j.CreateChild("TrafficSignal").AddComponent<TrafficSignal>([&](TrafficSignal& s) {
            s.junction = node;
            s.lamps = Handle<TrafficLightSystem>(lamps);
        });
    }
}

void BuildBusStops(Scene& scene) {
    // Halfway along three pavements, at the back of the pavement facing the road.
    struct Stop {
        int walkway;
        int people;
    };
    const Stop stops[] = {{6, 2}, {31, 3}, {58, 2}};
    const auto& walks = traffic::TownLanes().walkways;
    GameObject& all = scene.CreateObject("BusStops");
    int n = 0, look = 0;
    for (const Stop& s : stops) {
        // A stop whose pavement is not in the network is skipped before the counter moves, so the
        // names stay consecutive.
        if (size_t(s.walkway) >= walks.size()) continue;
        const traffic::Walkway& w = walks[size_t(s.walkway)];
        const glm::vec2 mid = 0.5f * (w.ends[0] + w.ends[1]);
        const glm::vec2 along = glm::normalize(w.ends[1] - w.ends[0]);
        // The road is on the side of the pavement towards the road's centre line.
        const glm::vec2 toRoad = traffic::NearestLanePoint(mid)->position - mid;
        // Removing the part that runs along the pavement leaves the direction straight across it:
        // with along (1, 0) and toRoad (0.5, 3), the result is (0, 1).
        const glm::vec2 out = glm::normalize(toRoad - along * glm::dot(toRoad, along));
        const glm::vec2 back = mid - out * 1.6f;
        GameObject& stop = all.CreateChild("BusStop" + std::to_string(n++));
        stop.localPosition = {back.x, city::kKerbHeight, back.y};
        // Turns the shelter's local +z towards the road: for out (1, 0) the angle is 90 degrees
        // about y, which carries +z onto +x.
        stop.localRotation = glm::angleAxis(std::atan2(out.x, out.y), glm::vec3(0, 1, 0));
        BuildBusShelter(stop);
        for (int i = 0; i < s.people; ++i) {
            GameObject& p = stop.CreateChild("Passenger" + std::to_string(i));
            // Three people stand at x = -1.2, -0.1 and 1.0, turned by -0.3, 0 and 0.3 radians so
            // they don't all face the same way.
            p.localPosition = {-1.2f + 1.1f * float(i), 0.0f, 0.3f};
            p.localRotation = glm::angleAxis(0.3f * float(i - 1), glm::vec3(0, 1, 0));
            p.tag = look % 2 == 1 ? "FemalePedestrain" : "Pedestrain";
            // The look counter runs on across stops, so people differ from one stop to the next;
            // it moves only after the tag has used it, keeping tag and model on the same look.
            BuildWalkingPersonModel(p, look++);
            AddKinematicBox(p, 70.0f, {0.6f, 1.8f, 0.5f}, {0.0f, 0.9f, 0.0f});
            AddPersonAnimator(p);
            p.AddComponent<Passanger>();
        }
    }
}

// Only paths are handed over here, in order of kind and look, so the lists' indices match those
// numbers.
void AddTrafficSpawner(GameObject& spawner) {
    spawner.AddComponent<TrafficSpawner>([](TrafficSpawner& t) {
        for (int kind = 0; kind < kTrafficCarKinds; ++kind) t.carTemplates.push_back(CarPath(kind));
        for (int look = 0; look < kTrafficPersonLooks; ++look) t.pedestrianTemplates.push_back(PersonPath(look));
    });
}

}  // namespace hh
