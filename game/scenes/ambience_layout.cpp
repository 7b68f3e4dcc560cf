#include "game/scenes/ambience_layout.h"

// Sections: the town plan · the lake · sky, turbines and the underwater view · the water
// showcase

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/widgets/localized_label.h"
#include "game/widgets/menu_widgets.h"
#include "game/world/city_map.h"
#include "game/world/water_showcase.h"
#include "game/scenes/world_models.h"
#include "game/world/change_water.h"
#include "game/world/dome_texture_movement.h"
#include "game/world/object_rotation.h"
#include "game/world/town_plan.h"
#include "game/world/under_water.h"
#include "game/world/water_movement.h"
#include "game/world/waves.h"
#include "game/world/wc15pro.h"

namespace hh {

namespace {

const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

glm::quat Heading(float degrees) { return glm::angleAxis(glm::radians(degrees), kUp); }

std::shared_ptr<Material> WaterMaterial() {
    auto m = std::make_shared<Material>();
    m->texture = "water";
    m->transparent = true;
    m->doubleSided = true;  // seen from below when the camera sinks
    m->specular = 0.8f;
    return m;
}

// A water grid of `cells` × `cells` squares (so (cells + 1)² vertices) over `size`.
MeshRenderer& WaterGrid(GameObject& parent, const std::string& name, glm::vec2 size, int cellsX, int cellsZ,
                        float metresPerTexture) {
    RegisterWorldTextures();
    MeshBuilder b;
    b.Grid(size, cellsX, cellsZ, glm::vec4(1.0f), size / metresPerTexture);
    GameObject& go = AttachMesh(parent, name, b.Build(), WaterMaterial());
    auto* r = go.GetComponent<MeshRenderer>();
    r->castShadows = false;
    return *r;
}

}  // namespace

// ---- the town plan ------------------------------------------------------------------

TownPlan MakeTownPlan() {
    TownPlan plan;
    for (int n = 0; n < city::NodeCount(); ++n) plan.nodes.push_back(city::NodePosition(n));
    for (const city::RoadLink& l : city::RoadLinks()) plan.links.push_back({l.a, l.b});
    plan.roadHalfWidth = city::kRoadHalfWidth;
    const city::Area lake = city::LakeArea();
    plan.water.push_back({lake.min, lake.max});
    // The roads with a margin, and the lake.
    const float lo = city::kGridOrigin - 50.0f;
    const float hi = city::kGridOrigin + city::kSpacing * float(city::kGridSize - 1) + 50.0f;
    plan.extent = {{lo, lo}, {std::max(hi, lake.max.x + 30.0f), hi}};
    return plan;
}

// ---- the lake -----------------------------------------------------------------------

void BuildLakeWater(GameObject& water) {
    const city::Area lake = city::LakeArea();
    const glm::vec2 size = lake.max - lake.min;

    // One surface over the whole lake, a vertex every 10 m: the waves move every vertex
    // (the shore included), so the lake is one mesh rather than tiles that would open
    // seams between them.
    GameObject& surface = water.CreateChild("Surface");
    surface.localPosition = {0.0f, city::kWaterSurfaceY, 0.0f};
    MeshRenderer& rend = WaterGrid(surface, "WaterSurface", size, int(size.x / 10.0f), int(size.y / 10.0f), 12.0f);
    GameObject& mesh = rend.gameObject();
    mesh.AddComponent<Waves>([](Waves& w) {
        w.scale = 0.16f;  // a gentle chop: the truck's tyres are taller than this
        w.speed = 1.3f;
        w.power = 0.25f;
    });
    mesh.AddComponent<WaterMovement>([&](WaterMovement& m) {
        m.speed = 0.25f;
        m.rend = Handle<MeshRenderer>(rend);
    });

    // The bed: sand with stones and weed, seen through the water and from below it.
    GameObject& bed = water.CreateChild("LakeBedModel");
    bed.localPosition = {0.0f, -city::kLakeBedDepth, 0.0f};
    BuildGround(bed, size, "sand");
    MeshBuilder stones, weed;
    for (int i = 0; i < 90; ++i) {
        const float u = std::fmod(std::sin(float(i) * 12.9898f) * 43758.547f, 1.0f);
        const float v = std::fmod(std::sin(float(i) * 78.233f) * 12543.281f, 1.0f);
        const glm::vec3 p{(std::abs(u) - 0.5f) * size.x * 0.92f, 0.0f, (std::abs(v) - 0.5f) * size.y * 0.92f};
        if (i % 3 == 0) {
            stones.Sphere(p, 0.6f + 0.5f * std::abs(u), 2, 5, Rgb(0x6E6A62));
        } else {
            for (int k = 0; k < 3; ++k)
                weed.Box(p + glm::vec3(0.35f * float(k), 0.35f + 0.1f * float(k), 0.2f * float(k % 2)),
                         {0.08f, 0.7f + 0.2f * float(k), 0.08f}, Rgb(k == 1 ? 0x2F7A3A : 0x3D8F45));
        }
    }
    GameObject& stonesGo = AttachMesh(bed, "Stones", stones.Build());
    stonesGo.GetComponent<MeshRenderer>()->castShadows = false;
    GameObject& weedGo = AttachMesh(bed, "Weed", weed.Build());
    weedGo.GetComponent<MeshRenderer>()->castShadows = false;
}

// ---- sky, turbines and the underwater view ------------------------------------------

GameObject& PlaceTurbine(GameObject& parent, const std::string& name, float x, float z, float yawDegrees,
                         float height) {
    GameObject& turbine = parent.CreateChild(name);
    turbine.localPosition = {x, 0.0f, z};
    turbine.localRotation = Heading(yawDegrees);
    BuildWindTurbine(turbine, height);
    return turbine;
}

namespace {

// Every "Rotor" under `root` turns about its own z, some a little slower than others.
void SpinRotorsFrom(GameObject& root, int& n) {
    if (root.name == "Rotor") {
        root.AddComponent<ObjectRotation>([&](ObjectRotation& r) {
            r.speed = 55.0f - 6.0f * float(n % 4);  // degrees per second
            r.z = true;
        });
        ++n;
    }
    for (const auto& child : root.Children()) SpinRotorsFrom(*child, n);
}

// Blue shells round the camera: everything further than a few metres fades into the
// deep blue the camera clears to, as murky water does.
void BuildMurk(GameObject& parent) {
    // One mesh of nested shells: transparent surfaces write no depth, so every shell
    // further than a point tints it once more.
    MeshBuilder b;
    for (float r : {5.0f, 12.0f, 24.0f, 45.0f}) b.Sphere(glm::vec3(0.0f), r, 6, 12, glm::vec4(0.0f, 0.32f, 0.55f, 1.0f));
    auto m = std::make_shared<Material>();
    m->baseColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.34f);
    m->transparent = true;
    m->unlit = true;
    m->fog = false;
    m->doubleSided = true;
    AttachMesh(parent, "Murk", b.Build(), m).GetComponent<MeshRenderer>()->castShadows = false;
}

}  // namespace

void SpinRotors(GameObject& root) {
    int n = 0;
    SpinRotorsFrom(root, n);
}

void DriftClouds(GameObject& sky) {
    // A slow drift: one of the dome's three cloud repeats in about 4 minutes.
    GameObject* dome = sky.FindChild("SkyDome");
    if (!dome) return;
    sky.AddComponent<DomeTextureMovement>([&](DomeTextureMovement& d) {
        d.speed = 0.004f;
        d.rend = Handle<MeshRenderer>(dome->GetComponent<MeshRenderer>());
    });
}

void AddUnderwaterView(GameObject& camera, GameObject* dome, float surfaceY) {
    // A probe on the camera, offset so that the switch comes as the lens meets the drawn
    // surface; the level itself is a whole number of metres.
    GameObject& probe = camera.CreateChild("WaterProbe");
    probe.localPosition = {0.0f, -surfaceY, 0.0f};
    GameObject& murk = camera.CreateChild("UnderwaterScenery");
    BuildMurk(murk);
    murk.SetActive(false);
    probe.AddComponent<UnderWater>([&](UnderWater& u) {
        u.underwaterLevel = 0;
        u.underWaterEnvoirnment = Handle<GameObject>(murk);
        if (dome) u.outWaterEnvoirnment = Handle<GameObject>(*dome);
    });
}

void AddTownAmbience(GameObject& sky, GameObject& turbines, GameObject& camera) {
    DriftClouds(sky);
    // More turbines on the hills west and north of the town, outside the woods.
    const struct {
        float x, z, yaw, height;
    } hills[] = {{-520.0f, -260.0f, 80.0f, 44.0f},
                 {-540.0f, -40.0f, 95.0f, 48.0f},
                 {-515.0f, 200.0f, 110.0f, 42.0f},
                 {-260.0f, 540.0f, 175.0f, 46.0f},
                 {-40.0f, 560.0f, 185.0f, 50.0f}};
    int k = 0;
    for (const auto& h : hills)
        PlaceTurbine(turbines, "HillTurbine" + std::to_string(k++), h.x, h.z, h.yaw, h.height);
    SpinRotors(turbines);
    AddUnderwaterView(camera, sky.FindChild("SkyDome"), city::kWaterSurfaceY);
}

// ---- the water showcase -------------------------------------------------------------

void BuildWaterShowcaseScene(Scene& s) {
    RegisterWorldTextures();
    s.CreateObject("Environment").AddComponent<Environment>();
    GameObject& sun = Place(s, "Sun", glm::vec3(0.0f));
    sun.localRotation = glm::quat(glm::vec3(glm::radians(50.0f), glm::radians(-35.0f), 0.0f));
    sun.AddComponent<Light>();
    GameObject& sky = s.CreateObject("Sky");
    BuildSkyDome(sky);

    // Ground round a pond 60 m square, its bed 3 m down.
    const float pond = 60.0f, depth = 3.0f;
    GameObject& ground = s.CreateObject("Ground");
    const float e = 300.0f;
    const struct {
        glm::vec2 min, max;
    } slabs[] = {{{-e, -e}, {-pond / 2, e}}, {{pond / 2, -e}, {e, e}}, {{-pond / 2, -e}, {pond / 2, -pond / 2}},
                 {{-pond / 2, pond / 2}, {pond / 2, e}}};
    int n = 0;
    for (const auto& sl : slabs) {
        GameObject& piece = ground.CreateChild("Slab" + std::to_string(n++));
        const glm::vec2 c = 0.5f * (sl.min + sl.max);
        piece.localPosition = {c.x, 0.0f, c.y};
        BuildGround(piece, sl.max - sl.min);
    }
    GameObject& bed = Place(s, "PondBed", {0.0f, -depth, 0.0f});
    BuildGround(bed, {pond, pond}, "sand");
    MeshBuilder walls;
    const glm::vec4 stone = Rgb(0x8A8478);
    walls.Box({0, -depth / 2, pond / 2}, {pond, depth, 0.4f}, stone);
    walls.Box({0, -depth / 2, -pond / 2}, {pond, depth, 0.4f}, stone);
    walls.Box({pond / 2, -depth / 2, 0}, {0.4f, depth, pond}, stone);
    walls.Box({-pond / 2, -depth / 2, 0}, {0.4f, depth, pond}, stone);
    MeshBuilder weed;
    for (int i = 0; i < 40; ++i) {
        const float x = -25.0f + 50.0f * float((i * 37) % 40) / 40.0f, z = -25.0f + 50.0f * float((i * 17) % 40) / 40.0f;
        weed.Box({x, -depth + 0.6f, z}, {0.1f, 1.2f, 0.1f}, Rgb(0x3D8F45));
    }
    AttachMesh(bed, "Walls", walls.Build());
    AttachMesh(s.CreateObject("Weed"), "Weed", weed.Build());

    // Three kinds of water on one spot, one shown at a time.
    GameObject& waters = s.CreateObject("Waters");
    GameObject& wavy = waters.CreateChild("WavesWater");
    MeshRenderer& wavyRend = WaterGrid(wavy, "Surface", {pond, pond}, 30, 30, 8.0f);
    wavyRend.gameObject().AddComponent<Waves>([](Waves& w) {
        w.scale = 0.25f;
        w.power = 0.3f;
    });
    wavyRend.gameObject().AddComponent<WaterMovement>([&](WaterMovement& m) { m.rend = Handle<MeshRenderer>(wavyRend); });

    // Ripples: four 11 × 11 tiles side by side; their still borders meet without seams.
    GameObject& rippled = waters.CreateChild("RippleWater");
    for (int i = 0; i < 4; ++i) {
        GameObject& tile = rippled.CreateChild("Tile" + std::to_string(i));
        tile.localPosition = {(i % 2 ? 0.25f : -0.25f) * pond, 0.0f, (i / 2 ? 0.25f : -0.25f) * pond};
        MeshRenderer& r = WaterGrid(tile, "Surface", {pond / 2, pond / 2}, 10, 10, 8.0f);
        r.gameObject().AddComponent<WC15PRO>([](WC15PRO& w) { w.wavesHeight = 0.5f; });
        r.gameObject().AddComponent<WaterMovement>([&](WaterMovement& m) { m.rend = Handle<MeshRenderer>(r); });
    }
    GameObject& calm = waters.CreateChild("CalmWater");
    MeshRenderer& calmRend = WaterGrid(calm, "Surface", {pond, pond}, 1, 1, 8.0f);
    calmRend.gameObject().AddComponent<WaterMovement>([&](WaterMovement& m) {
        m.speed = 1.5f;
        m.rend = Handle<MeshRenderer>(calmRend);
    });
    SetActiveWithChildren(rippled, false);
    SetActiveWithChildren(calm, false);
    ChangeWater& change = waters.AddComponent<ChangeWater>([&](ChangeWater& c) {
        c.waters = {Handle<GameObject>(wavy), Handle<GameObject>(rippled), Handle<GameObject>(calm)};
    });

    GameObject& turbines = s.CreateObject("Turbines");
    PlaceTurbine(turbines, "Turbine0", 70.0f, 90.0f, 200.0f, 38.0f);
    PlaceTurbine(turbines, "Turbine1", -60.0f, 110.0f, 170.0f, 44.0f);
    SpinRotors(turbines);

    GameObject& cam = s.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.AddComponent<Camera>([](Camera& c) { c.farClip = 500.0f; });
    cam.AddComponent<ShowcaseDive>();
    DriftClouds(sky);
    AddUnderwaterView(cam, sky.FindChild("SkyDome"), 0.0f);

    GameObject& canvas = s.CreateObject("Canvas");
    menu_widgets::ScreenCanvas(canvas);
    GameObject& plate = menu_widgets::Panel(canvas, "Hint", {0.5f, 0.0f}, {720.0f, 64.0f}, {0.0f, 52.0f},
                                            menu_widgets::palette::kPanelColor, 24.0f);
    menu_widgets::Label(plate, "Text", {0.5f, 0.5f}, {700.0f, 60.0f}, {0.0f, 0.0f}, "", 30.0f, "water_showcase_hint");
    Text& caption = menu_widgets::Label(canvas, "Caption", {0.5f, 1.0f}, {700.0f, 70.0f}, {0.0f, -50.0f}, "", 44.0f);
    caption.outline = true;
    canvas.AddComponent<ShowcaseCaption>([&](ShowcaseCaption& c) {
        c.change = Handle<ChangeWater>(change);
        c.caption = Handle<Text>(caption);
    });
}

}  // namespace hh
