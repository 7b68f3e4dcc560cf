/*
 * Builds the meshes for cars, walking people, signal heads and bus shelters and hangs them under a
 * caller's object as MeshRenderer children. Meshes are built on first use and kept in
 * function-local statics, so later copies of a kind point to the same mesh and to one of three
 * shared materials. The signal code rests on two placement functions and one running post number,
 * used alike for heads, lamps and the list of posts. When posts are knocked down, the affected
 * junction gets freshly built meshes in place of the shared ones.
 */
#include "game/scenes/traffic_models.h"

// Sections: cars · people · signals · bus stops

#include <array>
#include <map>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/scenes/world_models.h"
#include "game/world/road_geometry.h"
#include "game/world/signal_plan.h"
#include "game/world/traffic_lanes.h"

namespace hh {

namespace {

using signal_plan::Axis;
using signal_plan::Lamp;

// Makes a new material on each call. The three functions below keep theirs in a static, which is
// what lets renderers share one instance; changing a field on it later changes everything drawn
// with it.
std::shared_ptr<Material> Shared(float specular, bool unlit = false) {
    auto m = std::make_shared<Material>();
    m->specular = specular;
    m->unlit = unlit;
    return m;
}

const std::shared_ptr<Material>& PaintMaterial() {
    static const auto m = Shared(0.5f);
    return m;
}
const std::shared_ptr<Material>& MatteMaterial() {
    static const auto m = Shared(0.0f);
    return m;
}
// Unlit, so a burning lamp keeps its full colour at whatever angle the sun stands.
const std::shared_ptr<Material>& LampMaterial() {
    static const auto m = Shared(0.0f, true);
    return m;
}

// Adds the mesh as a child and leaves `parent` without a renderer of its own. `mesh` and
// `material` are shared, not copied.
GameObject& Attach(GameObject& parent, const std::string& name, const std::shared_ptr<Mesh>& mesh,
                   const std::shared_ptr<Material>& material, bool shadows = true) {
    GameObject& go = parent.CreateChild(name);
    go.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = mesh;
        r.material = material;
        r.castShadows = shadows;
    });
    return go;
}

// ==== cars ================================================================================

std::shared_ptr<Mesh> MakeCar(int kind) {
    static const int kPaint[kTrafficCarKinds] = {0xD8362E, 0x2F6FD0, 0xF2F2EE, 0xF2C230, 0x3C9A5A, 0x505860};
    // The paint takes the remainder, but the body tests below compare `kind` itself, so the caller
    // must wrap it first: 9 would get the paint of kind 3 without its van body.
    const glm::vec4 paint = Rgb(kPaint[kind % kTrafficCarKinds]);
    const glm::vec4 glass = Rgb(0x26323E), tyre = Rgb(0x1C1C1C), rim = Rgb(0xB8B8B8), trim = Rgb(0x2A2A2A);
    const bool van = kind == 3 || kind == 4;
    MeshBuilder b;
    // Spans y 0.31 to 0.93, which is where the cabin's profile starts. With the bumpers, whose
    // outer faces lie at z = 2.1 and -2.1, the car is 4.2 m long.
    b.Box({0.0f, 0.62f, 0.0f}, {1.76f, 0.62f, 4.1f}, paint);               // lower body
    b.Box({0.0f, 0.36f, 2.04f}, {1.7f, 0.22f, 0.12f}, trim);               // front bumper
    b.Box({0.0f, 0.36f, -2.04f}, {1.7f, 0.22f, 0.12f}, trim);              // rear bumper
    if (van) {
        b.Box({0.0f, 1.3f, -0.35f}, {1.7f, 0.8f, 3.2f}, paint);             // tall box body
        b.Box({0.0f, 1.32f, 1.22f}, {1.62f, 0.6f, 0.06f}, glass);           // windscreen
        b.Box({0.86f, 1.38f, 0.7f}, {0.04f, 0.46f, 0.8f}, glass);
        b.Box({-0.86f, 1.38f, 0.7f}, {0.04f, 0.46f, 0.8f}, glass);
    } else {
        const float cabinLen = kind == 5 ? 2.3f : 2.0f;
        // The profile is given as (z, y) and drawn out along x. For a 2 m cabin the base runs from
        // z = -1.3 to 1.25 and the roof from -0.9 to 0.8, which slopes both ends.
        b.Prism({{-cabinLen * 0.5f - 0.3f, 0.93f}, {cabinLen * 0.5f + 0.25f, 0.93f}, {cabinLen * 0.5f - 0.2f, 1.42f},
                 {-cabinLen * 0.5f + 0.1f, 1.42f}},
                -0.78f, 0.78f, paint);
        // An upright plate set at half the height of the sloping front: there the slope is at z =
        // 1.025 and the plate's centre at 1.03, so its upper part stands clear of the paint.
        b.Box({0.0f, 1.18f, cabinLen * 0.5f + 0.03f}, {1.5f, 0.4f, 0.05f}, glass);
        b.Box({0.0f, 1.18f, -cabinLen * 0.5f - 0.18f}, {1.5f, 0.38f, 0.05f}, glass);
        b.Box({0.79f, 1.18f, -0.05f}, {0.03f, 0.34f, cabinLen - 0.2f}, glass);
        b.Box({-0.79f, 1.18f, -0.05f}, {0.03f, 0.34f, cabinLen - 0.2f}, glass);
    }
    for (float x : {-0.82f, 0.82f})
        for (float z : {-1.3f, 1.3f}) {
            // Centre height equals radius, so the tyre just touches y = 0.
            b.Cylinder({x, 0.34f, z}, 0.34f, 0.26f, 0, 10, tyre);
            // The factor 1.02 pushes the narrower rim outwards: it ends at x = 0.956 and the tyre
            // at 0.95, so the rim shows by 6 mm instead of being buried.
            b.Cylinder({x * 1.02f, 0.34f, z}, 0.18f, 0.24f, 0, 8, rim);
        }
    b.Box({0.6f, 0.72f, 2.06f}, {0.36f, 0.14f, 0.04f}, Rgb(0xFFF6D0));  // head lamps
    b.Box({-0.6f, 0.72f, 2.06f}, {0.36f, 0.14f, 0.04f}, Rgb(0xFFF6D0));
    b.Box({0.62f, 0.74f, -2.06f}, {0.3f, 0.14f, 0.04f}, Rgb(0xC01818));  // tail lamps
    b.Box({-0.62f, 0.74f, -2.06f}, {0.3f, 0.14f, 0.04f}, Rgb(0xC01818));
    return b.Build();
}

// ==== people ===============================================================================

struct PersonMeshes {
    std::shared_ptr<Mesh> body, leg, arm;
};

// Expects a `look` that is not negative, since it indexes the tables directly. Look 5, for
// example, takes shirt 5, trousers 1 and skin 2 and is female; halving `look` for the skin gives
// each tone to one man and one woman among the eight looks.
PersonMeshes MakePerson(int look) {
    static const int kShirts[] = {0xE04848, 0x3A7AD8, 0xF0C030, 0x48B070, 0xA050C0, 0xF08030, 0x30A0B0, 0xE070A0};
    static const int kTrousers[] = {0x2A3A5A, 0x4A4A4A, 0x6A4A2A, 0x1A1A2A};
    static const int kSkin[] = {0xF2C9A0, 0xD9A57A, 0xA86E48, 0x7A4E30};
    const bool female = look % 2 == 1;
    const glm::vec4 shirt = Rgb(kShirts[look % 8]), legs = Rgb(kTrousers[look % 4]), skin = Rgb(kSkin[(look / 2) % 4]);
    PersonMeshes m;
    MeshBuilder b;
    if (female) b.Cone({0, 0.5f, 0}, 0.3f, 0.55f, 8, shirt);  // skirt
    b.Box({0, 1.15f, 0}, {0.44f, 0.6f, 0.26f}, shirt);
    b.Box({0, 0.86f, 0}, {0.38f, 0.08f, 0.22f}, legs);  // hips
    b.Box({0, 1.52f, 0}, {0.24f, 0.26f, 0.24f}, skin);
    const glm::vec4 hair = Rgb(female ? 0x5A3A1A : 0x2A1A10);
    b.Box({0, 1.67f, -0.01f}, {0.27f, 0.08f, 0.27f}, hair);
    if (female) b.Box({0, 1.5f, -0.12f}, {0.27f, 0.34f, 0.06f}, hair);
    // The builder is used again for the leg and then the arm, which relies on Build leaving it
    // empty.
    m.body = b.Build();
    // Limbs hang from their pivot at the origin.
    b.Box({0, -0.42f, 0}, {0.16f, 0.84f, 0.2f}, legs);
    // The sole ends at y = -0.84, the same length as the leg, so with the hip pivot at 0.84 the
    // foot rests on the ground.
    b.Box({0, -0.81f, 0.05f}, {0.18f, 0.06f, 0.28f}, Rgb(0x222222));  // shoe
    m.leg = b.Build();
    b.Box({0, -0.26f, 0}, {0.12f, 0.52f, 0.14f}, shirt);
    b.Box({0, -0.56f, 0}, {0.1f, 0.1f, 0.1f}, skin);  // hand
    m.arm = b.Build();
    return m;
}

// ==== signals ==============================================================================

// The four legs of a junction, as unit vectors from its centre.
const std::array<glm::vec2, 4> kLegs = {glm::vec2(0, 1), glm::vec2(1, 0), glm::vec2(0, -1), glm::vec2(-1, 0)};

// A leg's second component is world z. The legs lie exactly on the axes, so 0.5 merely separates 0
// from 1.
Axis LegAxis(const glm::vec2& u) { return std::abs(u.y) > 0.5f ? Axis::NorthSouth : Axis::EastWest; }
using road_geometry::RightOf;
// The yaw that turns +z towards `d`, whose components are world x and z: (1, 0) gives a quarter
// turn, to +x.
glm::quat FacingAlong(const glm::vec2& d) { return glm::angleAxis(std::atan2(d.x, d.y), glm::vec3(0, 1, 0)); }

// Where the head for the lane arriving along leg `u` stands, and which way it faces.
void CarHeadPlace(const glm::vec2& u, glm::vec3& at, glm::quat& facing) {
    // Arriving cars drive along -u, so the sideways offset is taken from their direction and not
    // from the leg's. Facing along u then turns the lamps back towards them.
    const glm::vec2 p = u * (traffic::kBoxHalf + traffic::kStopLine + 0.6f) + RightOf(-u) * (traffic::kBoxHalf + 0.7f);
    at = {p.x, 0.0f, p.y};
    facing = FacingAlong(u);
}
// The heads at the two ends of the crossing over leg `u`: end k faces the other end.
void WalkHeadPlace(const glm::vec2& u, int k, glm::vec3& at, glm::quat& facing) {
    // The two ends lie on opposite sides of the road. Each head faces -w, across the road, because
    // it is read by people waiting at the other end.
    const glm::vec2 w = RightOf(u) * (k == 0 ? 1.0f : -1.0f);
    const glm::vec2 p = u * (traffic::kBoxHalf + traffic::kCrossingFar + 0.5f) + w * (traffic::kBoxHalf + 0.6f);
    at = {p.x, 0.0f, p.y};
    facing = FacingAlong(-w);
}

// Indexed by the plan's Lamp value cast to int, as is kColours in MakePhaseLamps; the two must
// keep the same order.
constexpr float kCarLampY[3] = {3.9f, 3.52f, 3.14f};  // red, amber, green
constexpr float kWalkLampY[2] = {2.55f, 2.25f};       // stand, walk

// The heads leave out what nobody sees: a pole's ends (on the ground, inside the
// housing), a car head's housing top under its visor, the lenses' backs inside the
// housing. A walking head's lens is a centimetre-thin plate on the housing's face,
// drawn as its front alone.
void CarHead(MeshBuilder& b) {
    using Caps = MeshBuilder::Caps;
    const glm::vec4 pole = Rgb(0x3A3A40), housing = Rgb(0x1E1E22), lens = Rgb(0x34343A);
    // The pole ends at y = 3.4, inside the housing, which spans 2.92 to 4.12.
    b.Cylinder({0, 1.7f, 0}, 0.08f, 3.4f, 1, 8, pole, Caps::kNone);
    b.Box({0, 3.52f, 0}, {0.42f, 1.2f, 0.28f}, housing, MeshBuilder::kAllFaces & ~MeshBuilder::kTop);
    b.Box({0, 4.16f, 0.02f}, {0.5f, 0.06f, 0.36f}, housing);
    for (float y : kCarLampY) b.Cylinder({0, y, 0.15f}, 0.13f, 0.03f, 2, kSignalLensSides, lens, Caps::kHigh);
}
void WalkHead(MeshBuilder& b) {
    const glm::vec4 pole = Rgb(0x3A3A40), housing = Rgb(0x1E1E22), lens = Rgb(0x34343A);
    b.Cylinder({0, 1.2f, 0}, 0.06f, 2.4f, 1, 8, pole, MeshBuilder::Caps::kNone);
    b.Box({0, 2.4f, 0}, {0.34f, 0.66f, 0.22f}, housing);
    for (float y : kWalkLampY) b.Box({0, y, 0.115f}, {0.24f, 0.24f, 0.01f}, lens, MeshBuilder::kFront);
}

// Post i of a junction (SignalPosts' order): leg i / 3, the car head (i % 3 == 0) or
// the walking head i % 3 - 1 of that leg's crossing.
bool Standing(uint32_t knocked, int post) { return (knocked & (1u << post)) == 0; }

// Bakes the heads of a whole junction into one mesh in the junction's space, leaving out posts
// whose bit is set.
std::shared_ptr<Mesh> MakeHeads(uint32_t knocked) {
    MeshBuilder b;
    int post = 0;
    for (const glm::vec2& u : kLegs) {
        glm::vec3 at;
        glm::quat q;
        CarHeadPlace(u, at, q);
        // The number advances even for a fallen post, so those after it keep their bits: the first
        // walking head of the third leg is 7 whether or not post 3 stands.
        if (Standing(knocked, post++)) {
            b.Push(at, q);
            CarHead(b);
            b.Pop();
        }
        for (int k = 0; k < 2; ++k) {
            WalkHeadPlace(u, k, at, q);
            if (!Standing(knocked, post++)) continue;
            b.Push(at, q);
            WalkHead(b);
            b.Pop();
        }
    }
    return b.Build();
}

// Walks the legs and posts in the same order as MakeHeads, so one mask removes a head and its lamp
// together.
std::shared_ptr<Mesh> MakePhaseLamps(int phase, uint32_t knocked) {
    static const glm::vec4 kColours[3] = {Rgb(0xFF2A20), Rgb(0xFFB020), Rgb(0x30F070)};
    MeshBuilder b;
    int post = 0;
    for (const glm::vec2& u : kLegs) {
        glm::vec3 at;
        glm::quat q;
        CarHeadPlace(u, at, q);
        const int lit = int(signal_plan::CarLamp(phase, LegAxis(u)));
        const bool carStands = Standing(knocked, post++);
        // Pushed and popped even when the car head is down, which keeps the builder's transforms
        // balanced.
        b.Push(at, q);
        // Its back end is inside the lens.
        if (carStands)
            b.Cylinder({0, kCarLampY[lit], 0.17f}, 0.125f, 0.03f, 2, kSignalLensSides, kColours[lit],
                       MeshBuilder::Caps::kHigh);
        b.Pop();
        // One answer serves both ends of the crossing, so the pair always agree.
        const bool walk = signal_plan::Walk(phase, LegAxis(u));
        for (int k = 0; k < 2; ++k) {
            WalkHeadPlace(u, k, at, q);
            if (!Standing(knocked, post++)) continue;
            b.Push(at, q);
            const float y = kWalkLampY[walk ? 1 : 0];
            // Walkers get red or green; the amber entry is for cars alone.
            const glm::vec4 c = walk ? kColours[2] : kColours[0];
            // A little figure: standing still on red, striding on green. Its parts are
            // centimetre-thin plates on the lens, drawn as their fronts.
            const unsigned front = MeshBuilder::kFront;
            // Depths are stepped to keep the layers apart: housing face at z = 0.11, lens at 0.12,
            // figure at 0.13.
            b.Box({0, y + 0.07f, 0.125f}, {0.06f, 0.06f, 0.01f}, c, front);
            b.Box({0, y, 0.125f}, {walk ? 0.1f : 0.07f, 0.1f, 0.01f}, c, front);
            // Standing has one leg in the middle; walking moves it to -0.04 and adds a second at
            // 0.04, leaving a gap of 4 cm between them.
            b.Box({walk ? -0.04f : 0.0f, y - 0.08f, 0.125f}, {0.04f, 0.08f, 0.01f}, c, front);
            if (walk) b.Box({0.04f, y - 0.08f, 0.125f}, {0.04f, 0.08f, 0.01f}, c, front);
            b.Pop();
        }
    }
    return b.Build();
}

}  // namespace

void BuildTrafficCarModel(GameObject& root, int kind) {
    static std::map<int, std::shared_ptr<Mesh>> meshes;
    // Wraps negative numbers too: -1 becomes 5, and 6 becomes 0.
    kind = ((kind % kTrafficCarKinds) + kTrafficCarKinds) % kTrafficCarKinds;
    // A first request inserts an empty pointer under this kind, which the next line fills through
    // the reference.
    auto& mesh = meshes[kind];
    if (!mesh) mesh = MakeCar(kind);
    Attach(root, "Body", mesh, PaintMaterial());
}

void BuildWalkingPersonModel(GameObject& root, int look) {
    static std::map<int, PersonMeshes> meshes;
    look = ((look % kTrafficPersonLooks) + kTrafficPersonLooks) % kTrafficPersonLooks;
    auto it = meshes.find(look);
    if (it == meshes.end()) it = meshes.emplace(look, MakePerson(look)).first;
    const PersonMeshes& m = it->second;
    Attach(root, "Figure", m.body, MatteMaterial());
    // Points into the cached meshes. That holds because map entries stay where they are when
    // others are added.
    struct Limb {
        const char* name;
        glm::vec3 pivot;
        const std::shared_ptr<Mesh>* mesh;
    };
    const Limb limbs[] = {{"LeftLeg", {-0.11f, 0.84f, 0.0f}, &m.leg},
                          {"RightLeg", {0.11f, 0.84f, 0.0f}, &m.leg},
                          {"LeftArm", {-0.29f, 1.41f, 0.0f}, &m.arm},
                          {"RightArm", {0.29f, 1.41f, 0.0f}, &m.arm}};
    for (const Limb& l : limbs) {
        // The named object is the joint and the mesh hangs below it, so turning the object swings
        // the limb about hip or shoulder. The names must match those in PersonClips.
        GameObject& pivot = root.CreateChild(l.name);
        pivot.localPosition = l.pivot;
        Attach(pivot, "Mesh", *l.mesh, MatteMaterial());
    }
}

std::vector<AnimationClip> PersonClips() {
    const glm::vec3 x{1.0f, 0.0f, 0.0f};
    const float pi = 3.14159265f;
    AnimationClip idle;
    idle.name = "Idle";
    idle.period = 4.0f;
    idle.swings = {{"LeftLeg", x, 0.0f, 0.0f, 0.0f},
                   {"RightLeg", x, 0.0f, 0.0f, 0.0f},
                   {"LeftArm", x, 1.5f, 0.0f, 0.0f},  // a slow breath
                   {"RightArm", x, 1.5f, 0.0f, 0.0f}};
    AnimationClip walk;
    walk.name = "Walk";
    walk.period = 1.0f;  // one left and one right step at a stroll
    // The legs are half a cycle apart, and each arm shares the phase of the opposite leg: left arm
    // and right leg both start at pi.
    walk.swings = {{"LeftLeg", x, 26.0f, 0.0f, 0.0f},
                   {"RightLeg", x, 26.0f, pi, 0.0f},
                   {"LeftArm", x, 20.0f, pi, 0.0f},
                   {"RightArm", x, 20.0f, 0.0f, 0.0f}};
    return {idle, walk};
}

// Names the clip by its string, so renaming "Walk" in PersonClips means changing it here too.
std::vector<AnimatorTransition> PersonTransitions() { return {{"Walk", true, "Walk"}}; }

void BuildSignalHeads(GameObject& root) {
    // All posts standing. Junctions share this mesh until RebuildSignalMeshes gives one its own.
    static const auto mesh = MakeHeads(0);
    Attach(root, "Heads", mesh, MatteMaterial());
}

void BuildSignalPhaseLamps(GameObject& root, int phase) {
    static std::map<int, std::shared_ptr<Mesh>> meshes;
    // `phase` is used as it comes, without wrapping, so it must be a phase of the plan.
    auto& mesh = meshes[phase];
    if (!mesh) mesh = MakePhaseLamps(phase, 0);
    Attach(root, "Lamps", mesh, LampMaterial(), false);
}

// Must push in the order in which MakeHeads and MakePhaseLamps count, since a post's place in this
// list is its bit in the mask.
std::vector<SignalPostPlace> SignalPosts() {
    std::vector<SignalPostPlace> out;
    for (const glm::vec2& u : kLegs) {
        SignalPostPlace p;
        CarHeadPlace(u, p.at, p.facing);
        p.car = true;
        out.push_back(p);
        for (int k = 0; k < 2; ++k) {
            WalkHeadPlace(u, k, p.at, p.facing);
            p.car = false;
            out.push_back(p);
        }
    }
    return out;
}

// `knocked` is the full state, not a change: everything is built anew from it, so clearing a bit
// brings the post back. Renderers are given new meshes and the shared ones stay untouched,
// otherwise the post would vanish at other junctions. All phases are redone, or a fallen post's
// lamp would light up when its phase came round. Children that are not found are skipped.
void RebuildSignalMeshes(GameObject& junction, uint32_t knocked) {
    if (GameObject* heads = junction.FindChild("Heads"))
        if (auto* r = heads->GetComponent<MeshRenderer>()) r->mesh = MakeHeads(knocked);
    for (int k = 0; k < signal_plan::kPhaseCount; ++k)
        if (GameObject* phase = junction.FindChild("Phase" + std::to_string(k)))
            if (GameObject* lamps = phase->FindChild("Lamps"))
                if (auto* r = lamps->GetComponent<MeshRenderer>()) r->mesh = MakePhaseLamps(k, knocked);
}

std::shared_ptr<Mesh> SignalPostMesh(bool car) {
    // Index 0 is the walking post and 1 the car post; both are built on the first call, whichever
    // is asked for.
    static const std::shared_ptr<Mesh> meshes[2] = {[] {
                                                       MeshBuilder b;
                                                       WalkHead(b);
                                                       return b.Build();
                                                   }(),
                                                   [] {
                                                       MeshBuilder b;
                                                       CarHead(b);
                                                       return b.Build();
                                                   }()};
    return meshes[car ? 1 : 0];
}

// The same instance the standing heads use, so a post looks no different once it is knocked loose.
std::shared_ptr<Material> SignalPostMaterial() { return MatteMaterial(); }

void BuildBusShelter(GameObject& root) {
    static const auto mesh = [] {
        const glm::vec4 frame = Rgb(0x3C4650), glass = Rgb(0x9CC4D8, 1.0f), roof = Rgb(0x2E6EA8), seat = Rgb(0x8A5A30);
        MeshBuilder b;
        // The posts stand on the pavement and hold up the roof: no ends to see.
        const unsigned post = MeshBuilder::kAllFaces & ~(MeshBuilder::kBottom | MeshBuilder::kTop);
        // The posts reach y = 2.4, exactly the underside of the roof.
        for (float x : {-1.9f, 1.9f}) b.Box({x, 1.2f, -0.6f}, {0.08f, 2.4f, 0.08f}, frame, post);
        b.Box({0, 1.3f, -0.62f}, {3.8f, 1.9f, 0.04f}, glass);
        b.Box({0, 2.45f, -0.1f}, {4.1f, 0.1f, 1.3f}, roof);
        b.Box({0, 0.48f, -0.4f}, {3.0f, 0.06f, 0.36f}, seat);
        // The sign's pole stands outside the roof, which ends at x = 2.05, and is thicker than the
        // sign plate, so its top end shows and is kept.
        b.Cylinder({2.3f, 1.3f, 0.2f}, 0.05f, 2.6f, 1, 8, frame, MeshBuilder::Caps::kHigh);
        b.Box({2.3f, 2.5f, 0.2f}, {0.5f, 0.5f, 0.05f}, Rgb(0x2EA84A));
        return b.Build();
    }();
    Attach(root, "Shelter", mesh, MatteMaterial());
}

}  // namespace hh
