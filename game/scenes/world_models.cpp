// Sections: helpers · ground and roads · buildings, trees, people ·
// water, delivery zone, sky · props · showcase scene

#include "game/scenes/world_models.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "game/widgets/menu_widgets.h"
#include "game/scenes/rig_models.h"

namespace hh {
namespace {

// ==== helpers ===========================================================================

std::shared_ptr<Material> Mat(const std::string& texture = {}, glm::vec2 scale = glm::vec2(1.0f)) {
    // Each call makes a new material, so a builder can set flags such as unlit or transparent on
    // its own without changing another model's.
    auto m = std::make_shared<Material>();
    m->texture = texture;
    m->mainTextureScale = scale;
    return m;
}

void Unshadowed(GameObject& go) {
    if (auto* r = go.GetComponent<MeshRenderer>()) r->castShadows = false;
}

// Paint on the asphalt: a mark `size` across whose top stands at centre.y + size.y / 2,
// drawn as that top face alone. The road is only ever seen from above, and the sides and
// underside of a centimetre-thin box are five sixths of its triangles for nothing.
void PaintMark(MeshBuilder& b, const glm::vec3& centre, const glm::vec3& size, const glm::vec4& color) {
    const glm::vec3 h = size * 0.5f;
    // With centre.y = 0.045 and size.y = 0.01, as on the roads, the paint lies at 0.05, clear of
    // the asphalt at 0.02. The corner order makes the face look up; reversing it would turn the
    // mark over.
    const float y = centre.y + h.y;
    b.Quad({centre.x - h.x, y, centre.z - h.z}, {centre.x - h.x, y, centre.z + h.z},
           {centre.x + h.x, y, centre.z + h.z}, {centre.x + h.x, y, centre.z - h.z}, color);
}

const glm::vec4 kWhite(0.96f, 0.96f, 0.94f, 1.0f);
const glm::vec4 kKerb(0.62f, 0.62f, 0.60f, 1.0f);
const glm::vec4 kPavement(0.66f, 0.63f, 0.58f, 1.0f);

}  // namespace

GameObject& AttachMesh(GameObject& parent, const std::string& name, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material) {
    GameObject& child = parent.CreateChild(name);
    // A null material becomes a plain one of the child's own. To share a material between objects,
    // the caller has to pass the same pointer each time, as BuildPerson does.
    if (!material) material = std::make_shared<Material>();
    child.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        // Both pointers were passed by value, so moving them leaves the caller's copies intact.
        r.mesh = std::move(mesh);
        r.material = std::move(material);
    });
    return child;
}

// ==== ground and roads ==================================================================

MeshRenderer& BuildGround(GameObject& root, glm::vec2 size, const std::string& texture) {
    RegisterWorldTextures();
    MeshBuilder b;
    const glm::vec2 h = size * 0.5f;
    // The texture repeats once per 10 m, so the grain keeps its size whatever the ground measures:
    // 600 m gives 60 repeats.
    b.Quad({-h.x, 0, -h.y}, {-h.x, 0, h.y}, {h.x, 0, h.y}, {h.x, 0, -h.y}, glm::vec4(1.0f), size / 10.0f);
    GameObject& go = AttachMesh(root, "Ground", b.Build(), Mat(texture));
    auto* r = go.GetComponent<MeshRenderer>();
    r->castShadows = false;
    return *r;
}

void BuildRoad(GameObject& root, float length, float width, float pavement) {
    RegisterWorldTextures();
    const float hw = width * 0.5f;
    MeshBuilder asphalt;
    // The road starts at the root and runs along +z to `length`; it is centred in x only. Callers
    // therefore place the root at the road's near end and turn it towards the far one.
    asphalt.Quad({-hw, 0.02f, 0}, {-hw, 0.02f, length}, {hw, 0.02f, length}, {hw, 0.02f, 0}, glm::vec4(1.0f),
                 glm::vec2(width / 8.0f, length / 8.0f));
    GameObject& a = AttachMesh(root, "Asphalt", asphalt.Build(), Mat("asphalt"));
    a.GetComponent<MeshRenderer>()->castShadows = false;

    MeshBuilder marks;
    const float y = 0.045f;
    // Dashes are 3 m long with 4 m between them, and the condition leaves at least 4 m free at the
    // far end. A 60 m road gets eight, the last from 53 to 56.
    for (float z = 4.0f; z + 7.0f <= length; z += 7.0f)
        PaintMark(marks, {0, y, z + 1.5f}, {0.16f, 0.01f, 3.0f}, kWhite);
    for (float side : {-1.0f, 1.0f}) {
        PaintMark(marks, {side * (hw - 0.35f), y, length * 0.5f}, {0.14f, 0.01f, length}, kWhite);
        // Kerb and pavement, on the ground; the kerb stands taller than the pavement and
        // hides the pavement's side towards the road.
        marks.Box({side * (hw + 0.12f), 0.09f, length * 0.5f}, {0.24f, 0.18f, length}, kKerb, MeshBuilder::kNoBottom);
        // The pavement on the -x side meets the kerb with its right face, the other with its left.
        // That face is taken out of the mask below.
        const unsigned roadSide = side < 0 ? MeshBuilder::kRight : MeshBuilder::kLeft;
        // With no pavement width the kerb stands alone. Otherwise the pavement begins at hw +
        // 0.24, exactly where the kerb ends.
        if (pavement > 0.0f)
            marks.Box({side * (hw + 0.24f + pavement * 0.5f), 0.075f, length * 0.5f}, {pavement, 0.15f, length},
                      kPavement, MeshBuilder::kNoBottom & ~roadSide);
    }
    Unshadowed(AttachMesh(root, "Markings", marks.Build()));
}

void BuildJunction(GameObject& root, float width, int legs) {
    RegisterWorldTextures();
    const float hw = width * 0.5f;
    MeshBuilder asphalt;
    asphalt.Quad({-hw, 0.02f, -hw}, {-hw, 0.02f, hw}, {hw, 0.02f, hw}, {hw, 0.02f, -hw}, glm::vec4(1.0f),
                 glm::vec2(width / 8.0f));
    Unshadowed(AttachMesh(root, "Asphalt", asphalt.Build(), Mat("asphalt")));
    MeshBuilder marks;
    const float y = 0.045f;
    for (int side = 0; side < 4; ++side) {
        // Sides in turn: north (+z), east, south, west.
        if (!(legs & (1 << side))) continue;
        // The marks are written once, for the north leg, and turned by a quarter per side: one
        // step takes +z to +x, which is east. In `legs`, bit 0 is north and bit 3 west, so 5 gives
        // north and south, 15 all four.
        marks.Push(glm::vec3(0.0f), glm::angleAxis(side * 1.5707963f, glm::vec3(0, 1, 0)));
        // Zebra crossing on the road just outside the junction, then the stop line of
        // the arriving lane (the left half, seen from the junction).
        for (float x = -hw + 0.8f; x < hw - 0.6f; x += 1.1f)
            PaintMark(marks, {x + 0.3f, y, hw + 1.6f}, {0.55f, 0.01f, 2.4f}, kWhite);
        // The crossing covers hw + 0.4 to hw + 2.8 and this line starts at hw + 2.95. Both lie
        // beyond the junction's own asphalt, so they need a road that begins at hw.
        PaintMark(marks, {-hw * 0.5f, y, hw + 3.1f}, {hw - 0.3f, 0.01f, 0.3f}, kWhite);
        // Takes the turn back before the next side; left in place, the turns would add up.
        marks.Pop();
    }
    Unshadowed(AttachMesh(root, "Markings", marks.Build()));
}

// ==== buildings, trees, people ==========================================================

void BuildBuilding(GameObject& root, glm::vec3 size, int style) {
    RegisterWorldTextures();
    static const int kWalls[] = {0xF2D7B0, 0xBFD8F0, 0xF0B8A8, 0xD8E8C0, 0xE8E0F0, 0xF8E8A0};
    static const int kRoofs[] = {0xB84A3A, 0x4A6A8A, 0x6A4A3A, 0x3A7A5A, 0x7A5A9A, 0xC87A2A};
    // The double remainder accepts any style, negative ones included: 7 picks entry 1 and -1 picks
    // entry 5.
    const int s = ((style % 6) + 6) % 6;
    const glm::vec4 wall = Rgb(kWalls[s]), roof = Rgb(kRoofs[s]);
    const float hx = size.x * 0.5f, hz = size.z * 0.5f, h = size.y;
    // Walls: the facade texture holds one storey of two bays, 3 m high and 6 m wide.
    MeshBuilder walls;
    // Repeats follow the wall's size, so windows keep their scale: a front 12 m wide and 9 m high
    // gets 2 by 3. Sizes that are not multiples cut the pattern at the wall's edge.
    const glm::vec2 front(size.x / 6.0f, h / 3.0f), side(size.z / 6.0f, h / 3.0f);
    // Each wall lists its corners from the bottom up and then across, in the order that makes it
    // face outwards. There is no top or floor, since the roof below covers the opening.
    walls.Quad({hx, 0, hz}, {hx, h, hz}, {-hx, h, hz}, {-hx, 0, hz}, wall, {front.x, front.y});
    walls.Quad({-hx, 0, -hz}, {-hx, h, -hz}, {hx, h, -hz}, {hx, 0, -hz}, wall, {front.x, front.y});
    walls.Quad({hx, 0, -hz}, {hx, h, -hz}, {hx, h, hz}, {hx, 0, hz}, wall, {side.x, side.y});
    walls.Quad({-hx, 0, hz}, {-hx, h, hz}, {-hx, h, -hz}, {-hx, 0, -hz}, wall, {side.x, side.y});
    AttachMesh(root, "Walls", walls.Build(), Mat("facade"));

    // The roof, door, canopy and plinth leave out what nobody sees: the faces on the
    // ground, the plant room's floor on the roof, the door's and canopy's backs in and
    // against the front wall.
    MeshBuilder b;
    const unsigned noBack = MeshBuilder::kAllFaces & ~MeshBuilder::kBack;
    // Both tests must hold: an even style on a house 14 m high or more still gets the flat roof.
    if (s % 2 == 0 && size.y < 14.0f) {  // pitched roof on low houses
        // The rise follows the shorter side, so a 12 by 10 m house gets a ridge 3.5 m above its
        // walls.
        const float rh = std::min(size.x, size.z) * 0.35f;
        // The profile is given as (z, y) and drawn out along x, so the ridge runs along x. The
        // roof overhangs by 0.4 m at the eaves and 0.3 m at the gables.
        b.Prism({{-hz - 0.4f, h}, {hz + 0.4f, h}, {0.0f, h + rh}}, -hx - 0.3f, hx + 0.3f, roof);
    } else {  // flat roof with a parapet and a plant room
        // The slab's top is at h + 0.3, which is also where the plant room starts: its centre at h
        // + 0.9 less half of 1.2.
        b.Box({0, h + 0.15f, 0}, {size.x + 0.3f, 0.3f, size.z + 0.3f}, roof);
        b.Box({size.x * 0.15f, h + 0.9f, -size.z * 0.1f}, {size.x * 0.3f, 1.2f, size.z * 0.3f}, Rgb(0xC8C8C8),
              MeshBuilder::kNoBottom);
    }
    // The door's front is at hz + 0.11, one centimetre ahead of the plinth at hz + 0.1, so the
    // plinth does not cover its foot. Its back sits 1 cm inside the wall.
    b.Box({0, 1.1f, hz + 0.05f}, {1.4f, 2.2f, 0.12f}, Rgb(0x6A4A30), noBack & ~MeshBuilder::kBottom);  // door
    b.Box({0, 2.4f, hz + 0.5f}, {2.4f, 0.12f, 1.0f}, roof, noBack);                                     // canopy
    b.Box({0, 0.15f, 0}, {size.x + 0.2f, 0.3f, size.z + 0.2f}, Rgb(0x9A9A9A), MeshBuilder::kNoBottom);  // plinth
    // One mesh holds all these parts and gets the default material; their colours come from the
    // builder calls.
    AttachMesh(root, "Roof", b.Build());
}

void BuildTree(GameObject& root, int kind, float height) {
    MeshBuilder b;
    const glm::vec4 trunk = Rgb(0x7A5230);
    // A trunk stands on the ground and ends inside the crown: an open tube.
    const auto trunkEnds = MeshBuilder::Caps::kNone;
    if (kind == 0) {
        // The trunk ends at 0.3 of the height, and the proportions below all scale with `height`
        // as well.
        b.Cylinder({0, height * 0.15f, 0}, height * 0.05f, height * 0.3f, 1, 6, trunk, trunkEnds);
        const glm::vec4 dark = Rgb(0x2E7D46), light = Rgb(0x3F9A55);
        for (int i = 0; i < 3; ++i) {
            const float y = height * (0.22f + i * 0.22f);
            // The radius shrinks from 0.30 to 0.23 and 0.16 of the height. Cones 0.42 tall set
            // only 0.22 apart overlap, so no gap shows between the tiers.
            const float r = height * (0.3f - i * 0.07f);
            b.Cone({0, y, 0}, r, height * 0.42f, 7, i % 2 ? light : dark);
        }
    } else if (kind == 1) {
        // The trunk reaches half the height, while the large sphere starts at 0.33, which hides
        // the open end. The smaller sphere sits off centre to break up the round outline.
        b.Cylinder({0, height * 0.25f, 0}, height * 0.06f, height * 0.5f, 1, 6, trunk, trunkEnds);
        b.Sphere({0, height * 0.65f, 0}, height * 0.32f, 4, 7, Rgb(0x5CB85C));
        b.Sphere({height * 0.18f, height * 0.55f, height * 0.1f}, height * 0.2f, 3, 6, Rgb(0x4CA84C));
    } else {
        // Any other kind, negative ones too, becomes a bush without a trunk. The sphere reaches
        // slightly below the ground, so it does not appear to balance on a point.
        b.Sphere({0, height * 0.45f, 0}, height * 0.5f, 3, 6, Rgb(0x4E9E48));
    }
    AttachMesh(root, "Tree", b.Build());
}

void BuildPerson(GameObject& root, bool female, int look) {
    static const int kShirts[] = {0xE04848, 0x3A7AD8, 0xF0C030, 0x48B070, 0xA050C0, 0xF08030};
    static const int kTrousers[] = {0x2A3A5A, 0x4A4A4A, 0x6A4A2A, 0x1A1A2A};
    static const int kSkin[] = {0xF2C9A0, 0xD9A57A, 0xA86E48, 0x7A4E30};
    // Shirts repeat after 6 looks, trousers after 4 and skins after 8, and 24 is the first number
    // all three divide. Look 30 is therefore the same as look 6.
    const int l = std::abs(look) % 24;  // 24 looks: every shirt, trouser and skin pairing the formula makes
    // People of one look share one mesh and one material, so a crowd of them is drawn
    // as instances of a few meshes rather than one draw each.
    struct Shared {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
    };
    // Entries live until the program ends. A change to a mesh or material taken from here shows on
    // each person with that look.
    static std::map<int, Shared> shared;
    // Doubling leaves the lowest bit for the sex, so keys never clash: look 5 is 10 for a man and
    // 11 for a woman. A new key yields an empty entry, which the test below fills.
    Shared& sh = shared[l * 2 + (female ? 1 : 0)];
    if (!sh.mesh) {
        // Skin moves on with each second look, so it does not run in step with the trousers. Look
        // 5 takes shirt 5, trousers 1 and skin 2.
        const glm::vec4 shirt = Rgb(kShirts[l % 6]), legs = Rgb(kTrousers[l % 4]), skin = Rgb(kSkin[(l / 2) % 4]);
        MeshBuilder b;
        b.Box({-0.11f, 0.42f, 0}, {0.16f, 0.84f, 0.2f}, legs);
        b.Box({0.11f, 0.42f, 0}, {0.16f, 0.84f, 0.2f}, legs);
        if (female) b.Cone({0, 0.55f, 0}, 0.3f, 0.55f, 8, shirt);  // skirt
        b.Box({0, 1.15f, 0}, {0.44f, 0.6f, 0.26f}, shirt);
        b.Box({-0.29f, 1.12f, 0}, {0.12f, 0.58f, 0.14f}, shirt);
        b.Box({0.29f, 1.12f, 0}, {0.12f, 0.58f, 0.14f}, shirt);
        b.Box({0, 1.52f, 0}, {0.24f, 0.26f, 0.24f}, skin);
        const glm::vec4 hair = Rgb(female ? 0x5A3A1A : 0x2A1A10);
        b.Box({0, 1.67f, -0.01f}, {0.27f, 0.08f, 0.27f}, hair);
        if (female) b.Box({0, 1.5f, -0.12f}, {0.27f, 0.34f, 0.06f}, hair);
        // One box serves both feet. It encloses the bottoms of the legs and sticks out towards +z,
        // which shows which way the figure faces.
        b.Box({0, 0.03f, 0.05f}, {0.42f, 0.06f, 0.28f}, Rgb(0x222222));  // shoes
        sh.mesh = b.Build();
        sh.material = Mat();
    }
    AttachMesh(root, "Figure", sh.mesh, sh.material);
}

// ==== water, delivery zone, sky =========================================================

MeshRenderer& BuildWaterSurface(GameObject& root, float size) {
    RegisterWorldTextures();
    MeshBuilder b;
    // One texture repeat covers 12 m, so a 40 m surface gets about 3.3.
    b.Grid({size, size}, 10, 10, glm::vec4(1.0f), glm::vec2(size / 12.0f));
    auto m = Mat("water");
    // The water texture has an alpha of 0.82, which needs this flag to let the bottom show
    // through.
    m->transparent = true;
    m->doubleSided = true;  // seen from below when the camera sinks
    m->specular = 0.8f;
    GameObject& go = AttachMesh(root, "WaterSurface", b.Build(), m);
    auto* r = go.GetComponent<MeshRenderer>();
    r->castShadows = false;
    return *r;
}

MeshRenderer& BuildDeliveryZoneMarking(GameObject& root, glm::vec2 size) {
    RegisterWorldTextures();
    const glm::vec2 h = size * 0.5f;
    MeshBuilder frame;
    const float y = 0.06f, w = 0.35f;
    const glm::vec4 yellow = Rgb(0xFFD21A);
    // Five centimetres above the ground: no view ever sees the frame's underside.
    const unsigned faces = MeshBuilder::kNoBottom;
    // The bars overlap in the corners. They share one height, one colour and an unlit material, so
    // the overlap cannot be seen.
    frame.Box({0, y, h.y - w * 0.5f}, {size.x, 0.02f, w}, yellow, faces);
    frame.Box({0, y, -h.y + w * 0.5f}, {size.x, 0.02f, w}, yellow, faces);
    frame.Box({h.x - w * 0.5f, y, 0}, {w, 0.02f, size.y}, yellow, faces);
    frame.Box({-h.x + w * 0.5f, y, 0}, {w, 0.02f, size.y}, yellow, faces);
    auto frameMat = Mat();
    frameMat->unlit = true;
    Unshadowed(AttachMesh(root, "ZoneFrame", frame.Build(), frameMat));

    MeshBuilder stripes;
    // The stripes fill the inside of the frame, just below its top, at one repeat per 4 m. Each
    // side of the zone must be longer than 0.7 m, twice the frame's width, or the quad turns
    // inside out.
    stripes.Quad({-h.x + w, y - 0.01f, -h.y + w}, {-h.x + w, y - 0.01f, h.y - w}, {h.x - w, y - 0.01f, h.y - w},
                 {h.x - w, y - 0.01f, -h.y + w}, glm::vec4(1.0f), (size - 2.0f * w) / 4.0f);
    auto m = Mat("parking_stripes");
    m->transparent = true;
    m->unlit = true;
    GameObject& go = AttachMesh(root, "ZoneStripes", stripes.Build(), m);
    auto* r = go.GetComponent<MeshRenderer>();
    r->castShadows = false;
    // The caller gets the renderer of the stripes; the frame's is reachable only through the child
    // "ZoneFrame".
    return *r;
}

MeshRenderer& BuildSkyDome(GameObject& root) {
    RegisterWorldTextures();
    // A hemisphere seen from inside; its size does not matter, the sky is drawn on the
    // far plane around the camera.
    MeshBuilder b;
    const int rings = 6, segs = 16;
    const float r = 100.0f;
    auto at = [&](int ring, int seg) {
        const float el = 1.5707963f * ring / rings;  // 0 horizon .. pi/2 top
        const float az = 6.2831853f * seg / segs;
        // Lowering the dome by 0.08 of its radius puts the rim below eye level, so no gap opens at
        // the horizon. At the last ring the cosine is practically zero, so the top quads narrow to
        // a point.
        return glm::vec3(std::cos(el) * std::cos(az), std::sin(el) - 0.08f, std::cos(el) * std::sin(az)) * r;
    };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segs; ++j) {
            b.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), glm::vec4(1.0f));
        }
    }
    auto mesh = b.Build();
    // Texture coordinates by direction: u around the horizon (three repeats), v up.
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        // Adding the 0.08 back before normalizing recovers the original direction, so v is 0 at
        // the rim, 0.5 at 45 degrees and 1 at the top. The clamp keeps rounding errors out of
        // asin, which gives NaN above 1.
        const glm::vec3 d = glm::normalize(mesh->vertices[i] + glm::vec3(0, 0.08f * r, 0));
        float u = std::atan2(d.z, d.x) / 6.2831853f + 0.5f;
        mesh->uvs[i] = glm::vec2(u * 3.0f, std::asin(std::clamp(d.y, 0.0f, 1.0f)) / 1.5707963f);
    }
    // Faces meeting at the seam would get u running 3 -> 0: unwrap those.
    for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
        float umax = 0.0f;
        for (int k = 0; k < 3; ++k) umax = std::max(umax, mesh->uvs[mesh->indices[t + k]].x);
        for (int k = 0; k < 3; ++k) {
            glm::vec2& uv = mesh->uvs[mesh->indices[t + k]];
            // One segment is 3 / 16 = 0.1875 wide, so a gap over 1.5 can only come from the seam.
            // A triangle with u at 3 and 0.1875 gets 3 and 3.1875, which repeats the same texels
            // without running backwards.
            if (umax - uv.x > 1.5f) uv.x += 3.0f;
        }
    }
    // The coordinates were rewritten after Build, so the mesh has to be marked again.
    mesh->MarkChanged();
    auto m = Mat("sky_clouds");
    m->sky = true;
    m->transparent = true;
    // The quads face outwards while the camera is inside, so their back sides must be drawn.
    m->doubleSided = true;
    GameObject& go = AttachMesh(root, "SkyDome", mesh, m);
    auto* rend = go.GetComponent<MeshRenderer>();
    rend->castShadows = false;
    return *rend;
}

// ==== props =============================================================================

void BuildTrafficLight(GameObject& root) {
    // As the town's signal heads: the pole's ends (on the ground, inside the housing),
    // the housing's top under the visor and the lenses' and lamps' backs are left out,
    // and a lens and its lamp have eight sides.
    using Caps = MeshBuilder::Caps;
    MeshBuilder b;
    const glm::vec4 pole = Rgb(0x3A3A40), housing = Rgb(0x222226);
    // The pole ends at 3.5 m, inside the housing, which starts just below 3 m.
    b.Cylinder({0, 1.75f, 0}, 0.08f, 3.5f, 1, 8, pole, Caps::kNone);
    b.Box({0, 3.6f, 0}, {0.45f, 1.25f, 0.3f}, housing, MeshBuilder::kAllFaces & ~MeshBuilder::kTop);
    b.Box({0, 4.28f, 0}, {0.5f, 0.08f, 0.36f}, housing);
    const glm::vec4 lens = Rgb(0x303034);
    for (int i = 0; i < 3; ++i)
        b.Cylinder({0, 4.0f - i * 0.38f, 0.16f}, 0.13f, 0.04f, 2, kSignalLensSides, lens, Caps::kHigh);
    AttachMesh(root, "Housing", b.Build());
    const char* names[] = {"Red", "Yellow", "Green"};
    const int colours[] = {0xFF3030, 0xFFC020, 0x30E060};
    for (int i = 0; i < 3; ++i) {
        // Each lamp is a child of its own, so it can be shown or hidden by name. The index ties
        // name, colour and height together: red at 4.0 m, yellow at 3.62, green at 3.24.
        MeshBuilder lamp;
        // The lamp's face is 3 cm ahead of the lens and slightly narrower, so it covers the lens
        // but leaves a dark rim.
        lamp.Cylinder({0, 4.0f - i * 0.38f, 0.19f}, 0.125f, 0.04f, 2, kSignalLensSides, Rgb(colours[i]), Caps::kHigh);
        auto m = Mat();
        m->unlit = true;
        Unshadowed(AttachMesh(root, names[i], lamp.Build(), m));
    }
}

void BuildWindTurbine(GameObject& root, float height) {
    MeshBuilder tower;
    // Open at both ends: it stands on the ground and its top is inside the nacelle.
    tower.Cylinder({0, height * 0.5f, 0}, height * 0.03f, height, 1, 10, kWhite, MeshBuilder::Caps::kNone);
    tower.Box({0, height, -height * 0.03f}, {height * 0.06f, height * 0.06f, height * 0.14f}, kWhite);
    AttachMesh(root, "Tower", tower.Build());
    // The rotor is a separate child with its origin at the hub, so turning it about its own z
    // spins the blades while the tower stands still.
    GameObject& rotor = root.CreateChild("Rotor");
    rotor.localPosition = glm::vec3(0, height, height * 0.05f);
    MeshBuilder blades;
    blades.Cylinder({0, 0, 0}, height * 0.035f, height * 0.06f, 2, 8, Rgb(0xDDDDDD));
    for (int i = 0; i < 3; ++i) {
        // 2.094 radians is a third of a turn. Each blade is built pointing up and then turned
        // about the hub's axis.
        blades.Push(glm::vec3(0.0f), glm::angleAxis(i * 2.0943951f, glm::vec3(0, 0, 1)));
        // The blade reaches from 0.01 to 0.43 of the height, so on a 40 m tower the tips pass 22.8
        // m above the ground.
        blades.Box({0, height * 0.22f, 0}, {height * 0.04f, height * 0.42f, height * 0.012f}, kWhite);
        blades.Pop();
    }
    AttachMesh(rotor, "Blades", blades.Build());
}

void BuildStreetLamp(GameObject& root) {
    // Left out: the pole's foot on the ground and the glow's top against the head. The
    // pole's top shows beside the arm, and the arm's end above the pole.
    MeshBuilder b;
    const glm::vec4 metal = Rgb(0x4A5058);
    b.Cylinder({0, 3.0f, 0}, 0.07f, 6.0f, 1, 8, metal, MeshBuilder::Caps::kHigh);
    b.Box({0, 6.0f, 0.6f}, {0.1f, 0.1f, 1.3f}, metal);
    b.Box({0, 5.92f, 1.2f}, {0.3f, 0.12f, 0.5f}, metal);
    AttachMesh(root, "Lamp", b.Build());
    MeshBuilder glow;
    // The glow's top and the head's underside are both at 5.86 m, so that face would be hidden.
    glow.Box({0, 5.84f, 1.2f}, {0.24f, 0.04f, 0.42f}, Rgb(0xFFF4C0), MeshBuilder::kAllFaces & ~MeshBuilder::kTop);
    auto m = Mat();
    // The glow merely looks bright: this child has a mesh but no Light component, so it does not
    // light the street.
    m->unlit = true;
    Unshadowed(AttachMesh(root, "Light", glow.Build(), m));
}

void BuildGuardRail(GameObject& root, float length, float height) {
    MeshBuilder b;
    const glm::vec4 post = Rgb(0x50565E), white = Rgb(0xF2F2EE), red = Rgb(0xC8302A);
    const int posts = std::max(2, int(std::round(length / 2.0f)) + 1);
    for (int i = 0; i < posts; ++i)
        b.Box({0.0f, 0.5f * height, length * float(i) / float(posts - 1)}, {0.12f, height, 0.12f}, post);
    // The beam in bands a metre long, white and red in turn.
    const float beam = 0.35f;
    const int bands = std::max(1, int(std::round(length)));
    for (int i = 0; i < bands; ++i) {
        const float z0 = length * float(i) / float(bands), z1 = length * float(i + 1) / float(bands);
        b.Box({0.0f, height - 0.5f * beam, 0.5f * (z0 + z1)}, {0.08f, beam, z1 - z0}, i % 2 == 0 ? white : red);
    }
    AttachMesh(root, "GuardRail", b.Build());
}

// ==== showcase scene ====================================================================

GameObject& Place(Scene& s, const std::string& name, glm::vec3 pos, float yawDegrees) {
    GameObject& go = s.CreateObject(name);
    go.localPosition = pos;
    // A positive yaw turns +z towards +x, so 90 makes an object face east and 180 makes it face
    // -z.
    go.localRotation = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    return go;
}

Text& BuildTextButton(GameObject& button, const glm::vec4& color, float cornerRadius, const std::string& text,
                      float fontSize) {
    button.AddComponent<Image>([&](Image& i) {
        i.color = color;
        i.cornerRadius = cornerRadius;
    });
    button.AddComponent<Button>();
    GameObject& label = menu_widgets::Fill(button, "Label");
    // Returns the label's text rather than the button, so the caller can go on adjusting it.
    return label.AddComponent<Text>([&](Text& t) {
        t.text = text;
        t.fontSize = fontSize;
    });
}

void BuildShowcaseScene(Scene& s) {
    RegisterWorldTextures();
    GameObject& env = s.CreateObject("Environment");
    env.AddComponent<Environment>();
    GameObject& sun = Place(s, "Sun", glm::vec3(0.0f));
    // Replaces the rotation Place has set, since the sun needs a pitch as well as a yaw.
    sun.localRotation = glm::quat(glm::vec3(glm::radians(50.0f), glm::radians(-35.0f), 0.0f));
    sun.AddComponent<Light>();

    BuildSkyDome(s.CreateObject("Sky"));
    BuildGround(s.CreateObject("Ground"), {600.0f, 600.0f});
    // Roads grow from their root along +z, so each starts 4.5 m from the centre and is turned to
    // lead away from it.
    BuildRoad(Place(s, "RoadNorth", {0, 0, 4.5f}), 120.0f);
    BuildRoad(Place(s, "RoadSouth", {0, 0, -4.5f}, 180.0f), 60.0f);
    BuildRoad(Place(s, "RoadEast", {4.5f, 0, 0}, 90.0f), 80.0f);
    BuildRoad(Place(s, "RoadWest", {-4.5f, 0, 0}, -90.0f), 80.0f);
    BuildJunction(Place(s, "Junction", {0, 0, 0}));
    BuildTrafficLight(Place(s, "TrafficLight", {6.2f, 0, -6.2f}));

    // At x = -2.3 and facing -z, the truck stands in the arriving lane, on the side where
    // BuildJunction paints the north stop line.
    GameObject& truck = Place(s, "Truck", {-2.3f, 0, 22.0f}, 180.0f);
    BuildTruckModel(truck, 1);
    static const char* kTrailers[] = {"OilTrailer", "WoodTrailer", "HouseContainerTrailer", "IronTrailer"};
    for (int i = 0; i < 4; ++i) {
        // Trailers are placed at hitch height, not on y = 0 as the trucks are. The name also
        // selects the model below, so the two must agree.
        GameObject& t = Place(s, kTrailers[i], {-14.0f - i * 4.2f, kTrailerHitchHeight, 30.0f + i * 2.0f}, 170.0f);
        GameObject& label = t.CreateChild("RewardLabel");
        label.localPosition = glm::vec3(0, 3.6f, -5.0f);
        label.AddComponent<TextMesh>([&](TextMesh& tm) {
            tm.text = "Reward\n" + std::to_string(500 * (i + 1)) + "$";
            tm.color = glm::vec4(1.0f, 0.92f, 0.2f, 1.0f);
            tm.characterSize = 0.9f;
        });
        BuildTrailerModel(t, kTrailers[i]);
    }
    // Kind 1 already stands on the road; the others line up 7 m apart.
    for (int n = 2; n <= 6; ++n) BuildTruckModel(Place(s, "Truck" + std::to_string(n), {14.0f, 0, 14.0f + (n - 2) * 7.0f}, -90.0f), n);

    for (int i = 0; i < 6; ++i) {
        const float z = 16.0f + i * 16.0f;
        BuildBuilding(Place(s, "BuildingE" + std::to_string(i), {26.0f, 0, z}, -90.0f), {12.0f, 6.0f + 3.0f * (i % 4), 10.0f}, i);
        // The style runs up to 8, which BuildBuilding wraps to 2. That last house is 17 m high, so
        // it gets a flat roof despite its even style.
        BuildBuilding(Place(s, "BuildingW" + std::to_string(i), {-40.0f, 0, z + 8.0f}, 90.0f), {14.0f, 9.0f + 4.0f * (i % 3), 10.0f}, i + 3);
    }
    for (int i = 0; i < 14; ++i) {
        // Sides alternate, which leaves 15 m between neighbours on the same side.
        const float x = (i % 2 ? 9.5f : -9.5f), z = 10.0f + i * 7.5f;
        BuildTree(Place(s, "Tree" + std::to_string(i), {x, 0, z}), i % 3, 4.0f + (i % 4));
    }
    // The height of 0.15 matches the top of the pavement BuildRoad lays. Odd numbers are women.
    for (int i = 0; i < 4; ++i) BuildPerson(Place(s, "Person" + std::to_string(i), {-8.0f + i * 0.9f, 0.15f, 12.0f}, 160.0f + i * 10), i % 2 == 1, i);
    BuildStreetLamp(Place(s, "Lamp", {7.2f, 0, 16.0f}, -90.0f));
    BuildWindTurbine(Place(s, "Turbine", {60.0f, 0, 140.0f}, 200.0f), 40.0f);
    // Raised by 5 cm so that the water does not coincide with the ground plane.
    GameObject& pond = Place(s, "Pond", {-30.0f, 0.05f, -30.0f});
    BuildWaterSurface(pond, 40.0f);
    BuildDeliveryZoneMarking(Place(s, "ParkingZone", {-22.0f, 0.0f, 50.0f}, 170.0f), {6.0f, 16.0f});

    GameObject& cam = Place(s, "Main Camera", {-6.0f, 9.0f, -8.0f});
    cam.tag = "MainCamera";
    // The look-at function expects a unit direction, hence the normalize. The view points down by
    // about 7 degrees.
    cam.localRotation = glm::quatLookAtLH(glm::normalize(glm::vec3(-8.0f, -4.5f, 36.0f)), glm::vec3(0, 1, 0));
    // The farthest corner of the ground is about 434 m away, so all of it stays inside the far
    // plane.
    cam.AddComponent<Camera>([](Camera& c) { c.farClip = 500.0f; });

    // An interface panel with Chinese text and a button.
    GameObject& canvasGo = s.CreateObject("Canvas");
    menu_widgets::ScreenCanvas(canvasGo);
    GameObject& panel = menu_widgets::Box(canvasGo, "Panel", {1.0f, 1.0f}, {360, 220}, {-200, -130});
    panel.AddComponent<CanvasGroup>();
    panel.AddComponent<Image>([](Image& i) {
        i.color = glm::vec4(0.08f, 0.12f, 0.22f, 0.82f);
        i.cornerRadius = 18.0f;
    });
    GameObject& title = menu_widgets::Box(panel, "Title", {0.5f, 1.0f}, {340, 60}, {0, -40});
    title.AddComponent<Text>([](Text& t) {
        t.text = "任务完成";
        t.fontSize = 38.0f;
        t.color = glm::vec4(1.0f, 0.86f, 0.25f, 1.0f);
    });
    GameObject& button = menu_widgets::Box(panel, "Next", {0.5f, 0.0f}, {220, 72}, {0, 60});
    // With its label no longer a raycast target, a press on the words can reach the button behind
    // them.
    BuildTextButton(button, glm::vec4(0.18f, 0.72f, 0.32f, 1.0f), 16.0f, "下一关", 32.0f).raycastTarget = false;
    GameObject& pause = menu_widgets::Box(canvasGo, "Pause", {0.0f, 1.0f}, {72, 72}, {56, -56});
    pause.AddComponent<Image>([](Image& i) {
        i.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.85f);
        // Half of the 72 side, which makes the square a circle.
        i.cornerRadius = 36.0f;
        i.icon = "pause";
        i.iconColor = glm::vec4(0.15f, 0.2f, 0.3f, 1.0f);
    });
    pause.AddComponent<Button>();
}

}  // namespace hh
