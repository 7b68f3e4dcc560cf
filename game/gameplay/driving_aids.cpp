#include "game/gameplay/driving_aids.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text_mesh.h"
#include "game/gameplay/game_handler.h"
#include "game/gameplay/hitch_window.h"
#include "game/gameplay/mission_handler.h"
#include "game/gameplay/parking_point.h"
#include "game/state/game_manager.h"
#include "vehiclekit/follow_camera.h"
#include "vehiclekit/vehicle_controller.h"
#include "vehiclekit/vehicle_tuning.h"

namespace hh {

namespace {

const glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kLabelAlpha = 1.0f;        // the reward label's text, fully shown
constexpr float kLabelPlateAlpha = 0.55f;  // and its plate
constexpr float kGuideWidth = 0.35f;       // m
constexpr float kGuideLift = 0.06f;        // m above the ground under the truck

std::shared_ptr<Material> Glow(glm::vec4 colour) {
    auto m = std::make_shared<Material>();
    m->baseColor = colour;
    m->transparent = colour.a < 1.0f;
    m->unlit = true;
    m->fog = false;  // seen from across the town
    m->doubleSided = true;
    return m;
}

MeshRenderer& Attach(GameObject& go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    return go.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = std::move(mesh);
        r.material = std::move(material);
        r.castShadows = false;
    });
}

void Show(GameObject* go, bool shown) {
    if (go && go->ActiveSelf() != shown) go->SetActive(shown);
}

// The trailers of the active mission still waiting for the truck: not hitched (a
// hitched trailer hangs under the truck) and not yet gone.
std::vector<GameObject*> WaitingTrailers(const GameHandler& handler) {
    std::vector<GameObject*> out;
    const MissionHandler* mission = handler.missionHandler.get();
    if (!mission || !mission->gameObject().ActiveInHierarchy()) return out;
    for (const Handle<GameObject>& t : mission->trailers)
        if (GameObject* go = t.get(); go && !go->Parent() && go->ActiveInHierarchy()) out.push_back(go);
    return out;
}

glm::vec3 Kingpin(const GameObject& trailer) {
    const GameObject* pin = trailer.FindChild("HitchPoint");
    return pin ? pin->Position() : trailer.Position();
}

// 2D helpers for the hitch path: + angles turn counter-clockwise seen from above.
glm::vec2 Rotate(glm::vec2 v, float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
float AngleOf(glm::vec2 v) { return std::atan2(v.y, v.x); }
float Positive(float a) {  // into [0, 2pi)
    constexpr float kTwoPi = 6.28318531f;
    a = std::fmod(a, kTwoPi);
    return a < 0.0f ? a + kTwoPi : a;
}

}  // namespace

bool HitchPathCarrot(glm::vec2 rear, glm::vec2 backwards, glm::vec2 goal, glm::vec2 trailerForward, float radius,
                     float straightIn, float lookAhead, glm::vec2& carrot) {
    constexpr float kQuarter = 1.57079633f;
    const float r = std::max(radius, 0.5f);
    const glm::vec2 startDir = glm::normalize(backwards);
    const glm::vec2 endDir = -glm::normalize(trailerForward);  // backing onto the kingpin
    const glm::vec2 entry = goal - endDir * straightIn;         // where the straight run-in starts
    // Of the four turn-straight-turn paths, the shortest.
    struct Path {
        float length = 1e30f;
        glm::vec2 c1{0.0f}, c2{0.0f}, t1{0.0f}, t2{0.0f};
        float s1 = 1.0f, s2 = 1.0f, a1 = 0.0f, straight = 0.0f, a2 = 0.0f;
    } best;
    for (float s1 : {1.0f, -1.0f})
        for (float s2 : {1.0f, -1.0f}) {
            Path p;
            p.s1 = s1;
            p.s2 = s2;
            p.c1 = rear + r * Rotate(startDir, s1 * kQuarter);
            p.c2 = entry + r * Rotate(endDir, s2 * kQuarter);
            const glm::vec2 between = p.c2 - p.c1;
            const float d = glm::length(between);
            glm::vec2 heading;
            if (s1 == s2) {
                if (d < 1e-4f) continue;
                heading = between / d;
                p.straight = d;
            } else {
                if (d < 2.0f * r) continue;
                p.straight = std::sqrt(d * d - 4.0f * r * r);
                heading = Rotate(between / d, std::atan2(2.0f * r * s1, p.straight));
            }
            p.t1 = p.c1 + r * Rotate(heading, -s1 * kQuarter);
            p.t2 = p.c2 + r * Rotate(heading, -s2 * kQuarter);
            p.a1 = Positive(s1 * (AngleOf(p.t1 - p.c1) - AngleOf(rear - p.c1)));
            p.a2 = Positive(s2 * (AngleOf(entry - p.c2) - AngleOf(p.t2 - p.c2)));
            p.length = r * (p.a1 + p.a2) + p.straight;
            if (p.length < best.length) best = p;
        }
    // A path that loops round (more than half a turn in all) would run into the trailer
    // or away from it: none.
    if (best.length > 1e29f || best.a1 + best.a2 > 3.3f) return false;
    float t = lookAhead;
    if (t <= r * best.a1) {
        carrot = best.c1 + Rotate(rear - best.c1, best.s1 * t / r);
        return true;
    }
    t -= r * best.a1;
    if (t <= best.straight) {
        carrot = best.t1 + (best.t2 - best.t1) * (t / std::max(best.straight, 1e-4f));
        return true;
    }
    t -= best.straight;
    if (t <= r * best.a2) {
        carrot = best.c2 + Rotate(best.t2 - best.c2, best.s2 * t / r);
        return true;
    }
    carrot = entry + endDir * (t - r * best.a2);
    return true;
}

void DrivingAids::Awake() {
    GameObject& root = gameObject();

    // The beacons: one mesh holding a column per waiting kingpin (PlaceBeacons).
    MeshBuilder mb;
    const glm::vec4 white{1.0f};
    GameObject& beacons = root.CreateChild("TrailerBeacons");
    beaconRenderer_ = Handle<MeshRenderer>(Attach(beacons, std::make_shared<Mesh>(), Glow({0.95f, 0.12f, 0.10f, 0.75f})));
    beacons.SetActive(false);
    beacons_ = Handle<GameObject>(beacons);

    // The guide: a unit stripe along +z, stretched between the two points each frame.
    mb.Quad({-0.5f, 0.0f, 0.0f}, {-0.5f, 0.0f, 1.0f}, {0.5f, 0.0f, 1.0f}, {0.5f, 0.0f, 0.0f}, white);
    amber_ = Glow({1.0f, 0.62f, 0.08f, 0.85f});
    green_ = Glow({0.15f, 0.95f, 0.30f, 0.9f});
    GameObject& guide = root.CreateChild("HitchGuide");
    guideRenderer_ = Handle<MeshRenderer>(Attach(guide, mb.Build(), amber_));
    guide.SetActive(false);
    guide_ = Handle<GameObject>(guide);

    // The delivery zone's column: wide and faint, so it reads as light, not as a wall.
    mb.Cylinder({0.0f, 0.5f * zoneColumnHeight, 0.0f}, 3.2f, zoneColumnHeight, 1, 16, white, MeshBuilder::Caps::kNone);
    mb.Cylinder({0.0f, 0.5f * zoneColumnHeight, 0.0f}, 1.2f, zoneColumnHeight, 1, 10, white, MeshBuilder::Caps::kNone);
    GameObject& column = root.CreateChild("DeliveryBeacon");
    Attach(column, mb.Build(), Glow({0.2f, 1.0f, 0.35f, 0.28f}));
    column.SetActive(false);
    zoneColumn_ = Handle<GameObject>(column);
}

bool DrivingAids::GuideShown() const { return guide_ && guide_->ActiveSelf(); }

int DrivingAids::BeaconsShown() const { return beacons_ && beacons_->ActiveSelf() ? int(beaconsAt_.size()) : 0; }

// A beacon: a slim column of light rising from just above the kingpin, a brighter ball
// at its foot right where the fifth wheel must go. Rebuilt only when a kingpin moved.
void DrivingAids::PlaceBeacons(const std::vector<glm::vec3>& kingpins) {
    bool same = kingpins.size() == beaconsAt_.size();
    for (size_t i = 0; same && i < kingpins.size(); ++i) same = glm::distance(kingpins[i], beaconsAt_[i]) < 0.01f;
    GameObject* beacons = beacons_.get();
    MeshRenderer* r = beaconRenderer_.get();
    if (!beacons || !r) return;
    if (!same) {
        beaconsAt_ = kingpins;
        MeshBuilder mb;
        const glm::vec4 white{1.0f};
        for (const glm::vec3& k : kingpins) {
            mb.Cylinder(k + glm::vec3(0.0f, 0.5f + 0.5f * beaconHeight, 0.0f), 0.18f, beaconHeight, 1, 10, white,
                        MeshBuilder::Caps::kNone);
            mb.Sphere(k + glm::vec3(0.0f, 0.25f, 0.0f), 0.28f, 4, 10, white);
        }
        // Rebuilt in place: the renderer keeps one upload per mesh and sees the new version.
        if (!mb.Empty()) {
            const uint64_t version = r->mesh->version;
            *r->mesh = *mb.Build();
            r->mesh->version = version + 1;
        }
    }
    Show(beacons, !kingpins.empty());
}

bool DrivingAids::ZoneColumnShown() const { return zoneColumn_ && zoneColumn_->ActiveSelf(); }

void DrivingAids::LateUpdate() {
    const GameHandler* handler = handler_.Get(engine());
    const GameManager& gm = GameManager::Instance();
    GameObject* truck = handler ? handler->selectedTruck.get() : nullptr;
    GameObject* connector = truck ? truck->FindChild("Connector") : nullptr;
    const std::vector<GameObject*> waiting =
        handler && !gm.isMissionDone ? WaitingTrailers(*handler) : std::vector<GameObject*>{};
    const bool lookingForOne = !gm.isTrailerAttach;

    // Beacons over the waiting kingpins.
    std::vector<glm::vec3> kingpins;
    if (lookingForOne)
        for (const GameObject* t : waiting) kingpins.push_back(Kingpin(*t));
    PlaceBeacons(kingpins);

    // The guide to the nearest waiting trailer in range, or to the one the assist backs
    // onto: what the truck is steered onto is what the stripe shows.
    VehicleController* controller = truck ? truck->GetComponent<VehicleController>() : nullptr;
    const GameObject* assisted =
        connector && controller && lookingForOne ? AssistTarget(*connector, *controller, waiting) : nullptr;
    const GameObject* nearest = assisted;
    float best = guideRange;
    if (connector && lookingForOne && !nearest)
        for (const GameObject* t : waiting) {
            const float d = glm::distance(connector->Position(), Kingpin(*t));
            if (d <= best) {
                best = d;
                nearest = t;
            }
        }
    // Where the kingpin is seen from the fifth wheel; the default fails every test below.
    const HitchApproach a = nearest ? MeasureApproach(*connector, *nearest) : HitchApproach{};
    guideGreen_ = nearest && LinedUpForBacking(a);
    if (nearest) PlaceGuide(*connector, *nearest, guideGreen_);
    Show(guide_.get(), nearest != nullptr);
    if (controller) {
        controller->reverseSpeedCap = nearest ? hitchCrawlSpeed : 1e9f;
        // Backing in with the hands off the wheel, from roughly in front of the
        // trailer: the truck steers onto its centre line, then onto the kingpin.
        controller->reverseTargetSet = assisted != nullptr;
        if (controller->reverseTargetSet) {
            glm::vec3 f = assisted->Forward();
            f.y = 0.0f;
            f = glm::length(f) > 1e-4f ? glm::normalize(f) : glm::vec3(0.0f, 0.0f, 1.0f);
            const glm::vec3 kingpin = Kingpin(*assisted);
            // The rear axle's path onto the kingpin: swing across, straighten, and
            // run in straight for the last few metres, never tighter than the truck
            // turns comfortably; the wheel aims a little way along it.
            float frontZ = 0.0f, rearZ = 0.0f;
            if (!MeanAxlePositions(controller->tuning, frontZ, rearZ)) frontZ = rearZ + 4.0f;
            const float wheelbase = std::max(frontZ - rearZ, 1.0f);
            const float radius = wheelbase / std::tan(glm::radians(0.85f * controller->tuning.steering.maxSteerAngle));
            const float connectorZ = truck->InverseTransformPoint(connector->Position()).z;
            const glm::vec3 rear = truck->TransformPoint({0.0f, 0.0f, rearZ});
            const glm::vec3 back = -truck->Forward();
            const glm::vec3 goal = kingpin + f * (rearZ - connectorZ);
            glm::vec2 carrot;
            if (HitchPathCarrot({rear.x, rear.z}, {back.x, back.z}, {goal.x, goal.z}, {f.x, f.z}, radius,
                                hitchRunIn, 2.5f, carrot)) {
                controller->reverseTarget = {carrot.x, rear.y, carrot.y};
            } else {
                // No smooth way in from here: onto the centre line ahead of the kingpin.
                const float ahead = glm::dot(connector->Position() - kingpin, f);
                const float look = std::clamp(0.6f * ahead, 2.0f, 5.0f);
                controller->reverseTarget = kingpin + f * std::max(ahead - look, 0.0f);
            }
        }
    }

    // Reward labels fade as the camera closes in.
    glm::vec3 cameraPosition(1e9f);
    if (const FollowCamera* cam = camera_.Get(engine())) cameraPosition = cam->gameObject().Position();
    for (GameObject* t : waiting) FadeLabel(*t, cameraPosition);

    // The delivery zone's column, wherever the zone stands for this mission.
    GameObject* zone = zone_.Get(engine());
    if (GameObject* column = zoneColumn_.get()) {
        const bool on = zone && !gm.isMissionDone;
        if (on) column->SetPosition(zone->Position());
        Show(column, on);
    }
}

bool DrivingAids::InAssistWindow(const HitchApproach& a, float slack) const {
    return a.along < -0.3f + slack && a.angle < assistAngle + 10.0f * slack && a.lateral < assistLateral + slack &&
           std::hypot(a.along, a.lateral) <= guideRange + 2.0f * slack;
}

// One backing manoeuvre runs from the moment the truck goes into reverse until it drives
// forwards again. In it the assist takes the trailer the truck is plainly backing onto,
// the one nearest the line straight back from the fifth wheel (across counting four times
// as much as back), and keeps it, even when another comes nearer on the way; once the
// player steers, the assist leaves the wheel to them until the next manoeuvre.
const GameObject* DrivingAids::AssistTarget(const GameObject& connector, const VehicleController& controller,
                                            const std::vector<GameObject*>& waiting) {
    const bool backing = controller.Gear() < 0;
    if (!backing) {
        assistTrailer_.reset();
        playerSteered_ = false;
    } else if (std::abs(controller.input.steer) >= 0.01f) {
        playerSteered_ = true;
    }
    if (!hitchAssist || playerSteered_) return nullptr;
    if (const GameObject* kept = assistTrailer_.get()) {
        // A trailer being backed onto stays chosen while it is roughly where it was
        // chosen: the window is a little wider to keep it than to take it.
        const bool stillWaiting = std::find(waiting.begin(), waiting.end(), kept) != waiting.end();
        if (stillWaiting && InAssistWindow(MeasureApproach(connector, *kept), 1.0f)) return kept;
        assistTrailer_.reset();
    }
    GameObject* chosen = nullptr;
    float bestScore = 1e9f;
    for (GameObject* t : waiting) {
        const HitchApproach a = MeasureApproach(connector, *t);
        if (!InAssistWindow(a, 0.0f)) continue;
        const float score = 4.0f * a.lateral - a.along;
        if (score < bestScore) {
            bestScore = score;
            chosen = t;
        }
    }
    if (chosen && backing) assistTrailer_ = Handle<GameObject>(*chosen);
    return chosen;
}

void DrivingAids::PlaceGuide(const GameObject& connector, const GameObject& trailer, bool green) {
    GameObject* guide = guide_.get();
    if (!guide) return;
    const GameObject* truck = &connector;
    while (truck->Parent()) truck = truck->Parent();
    const float ground = truck->Position().y + kGuideLift;
    glm::vec3 from = connector.Position(), to = Kingpin(trailer);
    from.y = to.y = ground;
    const glm::vec3 d = to - from;
    const float length = std::max(glm::length(d), 0.05f);
    const float yaw = std::atan2(d.x, d.z);
    guide->SetPositionAndRotation(from, glm::angleAxis(yaw, kUp));
    guide->localScale = {kGuideWidth, 1.0f, length};
    if (MeshRenderer* r = guideRenderer_.get()) r->material = green ? green_ : amber_;
}

void DrivingAids::FadeLabel(GameObject& trailer, const glm::vec3& cameraPosition) const {
    GameObject* label = trailer.ChildCount() > 0 ? trailer.Child(0) : nullptr;
    TextMesh* text = label ? label->GetComponent<TextMesh>() : nullptr;
    if (!text) return;
    const float d = glm::distance(cameraPosition, label->Position());
    const float k = std::clamp((d - labelFadeNear) / std::max(labelFadeFar - labelFadeNear, 0.1f), 0.0f, 1.0f);
    text->color.a = kLabelAlpha * k;
    text->backgroundColor.a = kLabelPlateAlpha * k;
}

}  // namespace hh
