// Sections: shared parts · trucks · trailers
//
// Meshes are built once per design and shared by every copy: a template builds its
// model each time it is copied, and the trailers of a mission are copied together.

#include "game/scenes/rig_models.h"

#include <map>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/scenes/world_models.h"

namespace hh {
namespace {

const glm::vec4 kTyre = Rgb(0x202022);
const glm::vec4 kRim = Rgb(0xC8CCD2);
const glm::vec4 kChassis = Rgb(0x2A2C30);
const glm::vec4 kGlass = Rgb(0x2C4A66);
const glm::vec4 kChrome = Rgb(0xD8DCE0);
const glm::vec4 kLamp = Rgb(0xFFF6C8);
const glm::vec4 kTail = Rgb(0xD02020);

// ==== shared parts ======================================================================

// A wheel centred on the origin, turning about x; `width` across the tread.
std::shared_ptr<Mesh> WheelMesh(float width) {
    static std::map<int, std::shared_ptr<Mesh>> cache;
    auto& m = cache[int(width * 100)];
    if (m) return m;
    MeshBuilder b;
    b.Cylinder({0, 0, 0}, kRigWheelRadius, width, 0, 14, kTyre);
    for (float side : {-1.0f, 1.0f}) {
        b.Cylinder({side * width * 0.5f, 0, 0}, kRigWheelRadius * 0.58f, 0.03f, 0, 10, kRim);
        b.Cylinder({side * (width * 0.5f + 0.02f), 0, 0}, kRigWheelRadius * 0.16f, 0.03f, 0, 6, kChassis);
    }
    // A light tread block shows the wheel turning.
    b.Box({0, kRigWheelRadius - 0.02f, 0}, {width * 1.01f, 0.06f, 0.12f}, Rgb(0x3A3A3E));
    m = b.Build();
    return m;
}

void AddWheel(GameObject& model, int index, const glm::vec3& centre, float width) {
    GameObject& w = AttachMesh(model, "Wheel" + std::to_string(index), WheelMesh(width));
    w.localPosition = centre;
}

// Painted metal: a little of the sun's glint.
std::shared_ptr<Material> Paint() {
    static auto m = [] {
        auto p = std::make_shared<Material>();
        p->specular = 0.35f;
        return p;
    }();
    return m;
}

// ==== trucks ============================================================================

struct TruckDesign {
    int paint, trim, stripe;
    bool conventional;  // bonnet in front of the cab, else a flat-fronted cab-over
    float cabHeight;    // roof above the ground
    bool sleeper, spoiler, stacks, lightBar, bullBar;
};

const TruckDesign kTrucks[6] = {
    {0xD8302A, 0xF2F2F2, 0xF0C020, false, 3.3f, false, false, false, false, false},  // red city cab-over
    {0x2A62C8, 0xE0E4EA, 0xF2F2F2, true, 3.4f, true, false, true, false, false},     // blue long-nose
    {0xF2B818, 0x303036, 0x303036, false, 3.5f, true, true, false, false, false},     // yellow with spoiler
    {0x2E9A52, 0xF2F2F2, 0xC8E848, true, 3.2f, false, false, true, false, true},     // green work truck
    {0xF2F2F2, 0xF07020, 0xF07020, false, 3.6f, true, true, false, true, true},      // white and orange heavy
    {0x6A2AA8, 0x18181C, 0x40E0F0, true, 3.0f, true, false, true, true, false},      // purple low racer
};

// Inside the cab: where the driver's eyes are and where the dashboard's top edge runs.
struct CabInside {
    glm::vec3 eye;
    float dashFront;  // z of the dashboard's front face (the windscreen's foot)
    float dashTop;    // y of its top
};

CabInside CabInsideOf(const TruckDesign& d) {
    const float front = kTruckFrontAxleZ + 1.25f;
    const float cabFront = d.conventional ? front - 0.15f - 1.9f : front - 0.15f;
    return {{-0.4f, d.cabHeight - 0.75f, cabFront - 1.1f}, cabFront - 0.05f, d.cabHeight - 1.12f};
}

// Where the cab's back wall stands (z), as TruckBody builds it.
float CabBackOf(const TruckDesign& d) {
    const float cabFront = kTruckFrontAxleZ + 1.25f - 0.15f;
    if (d.conventional) return cabFront - 1.9f - (d.sleeper ? 2.5f : 1.7f);
    return cabFront - (d.sleeper ? 2.3f : 1.9f);
}

// The hitch view: behind the cab's back wall and its stacks, over the chassis, as low
// as still shows the fifth wheel and the ground 8 m behind it in one 75° view, above
// the driving read-outs across the picture's bottom fifth. Its +z is the view's way.
void PlaceHitchCamera(GameObject& point, const TruckDesign& d) {
    const float z = std::min(1.2f, CabBackOf(d) - 0.4f);
    const glm::vec3 fifth = kTruckFifthWheel;
    // Angles below the horizontal, looking back: the fifth wheel 22° below the view's
    // axis, the ground 8 m behind it no more than 32° above it.
    auto below = [&](float y, float back) { return std::atan2(y - fifth.y, z - back); };
    float y = std::max(5.5f, d.cabHeight + 2.2f);
    while (y < 9.0f && below(y, fifth.z) - below(y, fifth.z - 8.0f) > glm::radians(54.0f)) y += 0.25f;
    const float pitch = below(y, fifth.z) - glm::radians(22.0f);
    point.localPosition = {0.0f, y, z};
    point.localRotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)) *
                          glm::angleAxis(pitch, glm::vec3(1, 0, 0));
}

// The dashboard, seen from the hood view: a dark top with two dials, and the wheel rim
// in front of the driver. Inside the closed cab, so nothing of it shows from outside.
void Dashboard(MeshBuilder& b, const TruckDesign& d) {
    const CabInside c = CabInsideOf(d);
    const float depth = 0.5f;
    b.Box({0, c.dashTop - 0.2f, c.dashFront - depth * 0.5f}, {2.3f, 0.4f, depth}, Rgb(0x26282C));
    b.Box({0, c.dashTop - 0.01f, c.dashFront - depth * 0.5f}, {2.3f, 0.03f, depth}, Rgb(0x3A3D42));
    // Two dials standing on the dashboard, either side of the driver's line of sight.
    for (float x : {c.eye.x - 0.16f, c.eye.x + 0.16f}) {
        b.Box({x, c.dashTop + 0.05f, c.dashFront - 0.2f}, {0.2f, 0.12f, 0.04f}, Rgb(0x18191C));
        b.Cylinder({x, c.dashTop + 0.05f, c.dashFront - 0.23f}, 0.05f, 0.02f, 2, 14, Rgb(0xE8ECF0));
        b.Box({x + 0.015f, c.dashTop + 0.06f, c.dashFront - 0.245f}, {0.04f, 0.01f, 0.01f}, Rgb(0xE03020));  // needle
    }
    b.Push({c.eye.x, c.dashTop - 0.02f, c.dashFront - depth - 0.05f},
           glm::angleAxis(glm::radians(-25.0f), glm::vec3(1, 0, 0)));
    b.Cylinder({0, 0, 0}, 0.23f, 0.05f, 2, 16, Rgb(0x18191C), MeshBuilder::Caps::kNone);
    b.Box({0, 0, 0}, {0.42f, 0.04f, 0.03f}, Rgb(0x18191C));
    b.Pop();
}

std::shared_ptr<Mesh> TruckBody(int n) {
    static std::map<int, std::shared_ptr<Mesh>> cache;
    auto& cached = cache[n];
    if (cached) return cached;
    const TruckDesign& d = kTrucks[n - 1];
    const glm::vec4 paint = Rgb(d.paint), trim = Rgb(d.trim), stripe = Rgb(d.stripe);
    MeshBuilder b;
    const float front = kTruckFrontAxleZ + 1.25f;  // bumper face
    const float rear = kTruckRearAxleZ - 1.1f;
    // Chassis rails, fifth-wheel plate, fuel tanks, mudguards.
    b.Box({0, 0.85f, (front + rear) * 0.5f}, {1.05f, 0.28f, front - rear}, kChassis);
    b.Box({0, kTruckFifthWheel.y - 0.08f, kTruckFifthWheel.z}, {1.3f, 0.16f, 1.4f}, Rgb(0x404448));
    for (float s : {-1.0f, 1.0f}) {
        b.Cylinder({s * 0.95f, 0.85f, 0.35f}, 0.3f, 1.2f, 2, 10, kChrome);
        b.Box({s * kTruckHalfTrack, 1.12f, kTruckRearAxleZ}, {0.62f, 0.06f, 1.25f}, kChassis);
    }
    b.Box({0, 0.7f, front - 0.1f}, {2.45f, 0.42f, 0.22f}, d.bullBar ? kChrome : trim);  // bumper
    const float cabW = 2.45f;
    float cabFront = front - 0.15f, cabBack;
    if (d.conventional) {
        // Bonnet, then the cab behind it.
        const float bonnetBack = cabFront - 1.9f;
        b.Prism({{bonnetBack, 1.0f}, {cabFront, 1.0f}, {cabFront, 1.95f}, {cabFront - 0.4f, 2.15f}, {bonnetBack, 2.25f}},
                -cabW * 0.42f, cabW * 0.42f, paint);
        b.Box({0, 1.55f, cabFront + 0.04f}, {1.5f, 0.8f, 0.06f}, kChrome);  // grille
        for (float s : {-1.0f, 1.0f}) {
            b.Box({s * 0.85f, 1.2f, cabFront - 0.7f}, {0.6f, 0.14f, 1.4f}, paint);  // wings
            b.Box({s * 0.9f, 1.25f, cabFront + 0.05f}, {0.28f, 0.2f, 0.06f}, kLamp);
        }
        cabFront = bonnetBack;
        cabBack = cabFront - (d.sleeper ? 2.5f : 1.7f);
    } else {
        cabBack = cabFront - (d.sleeper ? 2.3f : 1.9f);
        b.Box({0, 1.0f, cabFront + 0.02f}, {1.8f, 0.35f, 0.06f}, kChrome);
        for (float s : {-1.0f, 1.0f}) b.Box({s * 0.95f, 0.98f, cabFront + 0.05f}, {0.34f, 0.2f, 0.06f}, kLamp);
    }
    const float top = d.cabHeight;
    // Cab: lower body, windscreen band, roof; the windscreen leans back a little.
    b.Prism({{cabBack, 1.0f}, {cabFront, 1.0f}, {cabFront, top - 1.05f}, {cabFront - 0.25f, top - 0.15f},
             {cabBack, top - 0.15f}},
            -cabW * 0.5f, cabW * 0.5f, paint);
    // The windscreen: one outward face, so the hood view from the driver's seat looks
    // out through it.
    {
        const float w = cabW * 0.46f;
        b.Quad({-w, top - 1.0f, cabFront + 0.015f}, {w, top - 1.0f, cabFront + 0.015f},
               {w, top - 0.22f, cabFront - 0.235f}, {-w, top - 0.22f, cabFront - 0.235f}, kGlass);
    }
    for (float s : {-1.0f, 1.0f}) {
        b.Box({s * (cabW * 0.5f + 0.01f), top - 0.65f, cabFront - 0.55f}, {0.03f, 0.6f, 0.8f}, kGlass);  // door window
        b.Box({s * (cabW * 0.5f + 0.01f), 1.45f, (cabFront + cabBack) * 0.5f}, {0.03f, 0.14f, cabFront - cabBack}, stripe);
        b.Box({s * (cabW * 0.5f + 0.12f), top - 0.7f, cabFront - 0.1f}, {0.06f, 0.45f, 0.12f}, kChassis);  // mirror
        b.Box({s * 0.9f, 1.0f, rear + 0.05f}, {0.3f, 0.18f, 0.06f}, kTail);
        if (d.stacks) b.Cylinder({s * 1.1f, top - 0.2f, cabBack - 0.15f}, 0.1f, 2.6f, 1, 8, kChrome);
    }
    b.Box({0, top - 0.1f, (cabFront + cabBack) * 0.5f - 0.1f}, {cabW, 0.1f, cabFront - cabBack - 0.2f}, trim);
    if (d.spoiler)
        b.Prism({{cabBack, top - 0.05f}, {cabFront - 0.6f, top - 0.05f}, {cabBack + 0.2f, top + 0.75f}, {cabBack, top + 0.75f}},
                -cabW * 0.48f, cabW * 0.48f, paint);
    if (d.lightBar) {
        b.Box({0, top + 0.08f, cabFront - 0.45f}, {1.6f, 0.14f, 0.16f}, kChassis);
        for (float x = -0.6f; x <= 0.61f; x += 0.4f) b.Box({x, top + 0.08f, cabFront - 0.36f}, {0.2f, 0.1f, 0.03f}, Rgb(0xFFB020));
    }
    Dashboard(b, d);
    cached = b.Build();
    return cached;
}

// ==== trailers ==========================================================================

// Common to every trailer: the deck from the nose (z = +0.8) to the tail, side rails,
// landing legs, wheels and tail lights. Origin at the kingpin, ground at -hitch height.
void TrailerBase(MeshBuilder& b, const glm::vec4& deck, const glm::vec4& rail) {
    const float g = -kTrailerHitchHeight;
    const float nose = 0.8f, tail = -kTrailerLength + nose;
    b.Box({0, -0.12f, (nose + tail) * 0.5f}, {2.5f, 0.24f, nose - tail}, deck);
    b.Box({0, -0.4f, (nose + tail) * 0.5f}, {0.9f, 0.32f, nose - tail}, kChassis);
    for (float s : {-1.0f, 1.0f}) {
        b.Box({s * 1.26f, -0.15f, (nose + tail) * 0.5f}, {0.06f, 0.3f, nose - tail}, rail);
        b.Box({s * 0.8f, g * 0.5f - 0.2f, -1.6f}, {0.12f, -g - 0.5f, 0.12f}, Rgb(0x505458));  // landing leg
        b.Box({s * 0.8f, g + 0.05f, -1.6f}, {0.3f, 0.1f, 0.3f}, Rgb(0x505458));
        b.Box({s * 0.95f, -0.32f, tail + 0.04f}, {0.3f, 0.16f, 0.06f}, kTail);
        b.Box({s * kTruckHalfTrack, g + 2 * kRigWheelRadius + 0.08f, (kTrailerAxle0Z + kTrailerAxle1Z) * 0.5f},
              {0.7f, 0.06f, 2.6f}, kChassis);  // mudguards
    }
    b.Box({0, -0.55f, tail + 0.1f}, {2.3f, 0.12f, 0.1f}, Rgb(0xE8E8E8));  // under-run bar
    b.Box({0, -0.27f, 0.0f}, {0.12f, 0.1f, 0.12f}, kChrome);             // kingpin
    // The hitch end, told apart from the tail at a glance: the kingpin's plate under the
    // nose in hazard yellow, yellow-and-black chevrons across the nose's face, and a
    // yellow band along each side rail and over the deck's front edge.
    const glm::vec4 hazard = Rgb(0xF2C418), black = Rgb(0x18181C);
    b.Box({0, -0.25f, 0.1f}, {1.6f, 0.04f, 1.3f}, hazard);
    for (int i = 0; i < 7; ++i) {
        const float x = -1.25f + (i + 0.5f) * (2.5f / 7.0f);
        b.Box({x, -0.12f, nose + 0.015f}, {2.5f / 7.0f, 0.26f, 0.03f}, i % 2 == 0 ? hazard : black);
    }
    b.Box({0, 0.005f, nose - 0.12f}, {2.5f, 0.02f, 0.24f}, hazard);
    for (float s : {-1.0f, 1.0f}) b.Box({s * 1.3f, -0.15f, nose - 1.0f}, {0.03f, 0.22f, 2.0f}, hazard);
}

void OilTank(MeshBuilder& b, const glm::vec4& body, const glm::vec4& bands, bool twin) {
    const float tail = -kTrailerLength + 0.8f;
    const float len = kTrailerLength - 1.4f;
    const float cz = (0.6f + tail) * 0.5f;
    const float r = 1.12f;
    b.Cylinder({0, r + 0.02f, cz}, r, len, 2, 16, body);
    b.Cylinder({0, r + 0.02f, cz + len * 0.5f + 0.05f}, r * 0.86f, 0.1f, 2, 16, body);
    b.Cylinder({0, r + 0.02f, cz - len * 0.5f - 0.05f}, r * 0.86f, 0.1f, 2, 16, body);
    const int bandsCount = twin ? 4 : 3;
    for (int i = 0; i < bandsCount; ++i) {
        const float z = cz - len * 0.5f + len * (i + 1) / (bandsCount + 1);
        b.Cylinder({0, r + 0.02f, z}, r + 0.03f, 0.18f, 2, 16, bands);
        b.Box({0, 2 * r + 0.1f, z}, {0.6f, 0.12f, 0.6f}, bands);  // manholes
    }
    b.Box({0, 2 * r + 0.12f, cz}, {0.5f, 0.06f, len * 0.9f}, Rgb(0x9098A0));  // walkway
    if (twin) b.Box({1.13f, r + 0.02f, cz}, {0.04f, 0.35f, len * 0.98f}, Rgb(0x2A62C8));
}

void Logs(MeshBuilder& b) {
    const float tail = -kTrailerLength + 0.8f;
    const float len = kTrailerLength - 1.6f, cz = (0.6f + tail) * 0.5f;
    const glm::vec4 bark[] = {Rgb(0x8A5A32), Rgb(0x7A4E2A), Rgb(0x9A6A3C)};
    const glm::vec4 cut = Rgb(0xE8C890);
    int k = 0;
    for (int row = 0; row < 3; ++row) {
        const int count = 4 - row;
        for (int i = 0; i < count; ++i) {
            const float r = 0.3f;
            const float x = (i - (count - 1) * 0.5f) * 0.62f;
            const float y = r + row * 0.54f;
            b.Cylinder({x, y, cz}, r, len, 2, 8, bark[k++ % 3]);
            b.Cylinder({x, y, cz + len * 0.5f + 0.01f}, r * 0.8f, 0.02f, 2, 8, cut);
            b.Cylinder({x, y, cz - len * 0.5f - 0.01f}, r * 0.8f, 0.02f, 2, 8, cut);
        }
    }
    for (float z = cz - len * 0.4f; z <= cz + len * 0.41f; z += len * 0.2f)
        for (float s : {-1.0f, 1.0f}) b.Box({s * 1.2f, 0.9f, z}, {0.1f, 1.8f, 0.1f}, Rgb(0x3A3C40));  // stakes
}

void Boxes(MeshBuilder& b) {
    const glm::vec4 colours[] = {Rgb(0xC89050), Rgb(0xE0B070), Rgb(0xB07840), Rgb(0x3A7AD8), Rgb(0xE04848)};
    int k = 0;
    for (float z = -0.5f; z > -kTrailerLength + 2.0f; z -= 1.6f) {
        for (float x : {-0.62f, 0.62f}) {
            const int layers = 1 + int((k * 7) % 3);
            for (int l = 0; l < layers; ++l) {
                const float h = 0.8f + 0.2f * ((k + l) % 2);
                b.Box({x, l * 1.02f + h * 0.5f, z - 0.7f}, {1.16f, h, 1.4f}, colours[(k + l) % 5]);
                b.Box({x, l * 1.02f + h * 0.5f, z - 0.7f}, {1.18f, 0.1f, 1.42f}, Rgb(0xF0E0C0));  // tape
            }
            ++k;
        }
    }
}

void House(MeshBuilder& b, int variant) {
    const float tail = -kTrailerLength + 0.8f;
    const float z0 = -0.2f, z1 = tail + 0.4f, cz = (z0 + z1) * 0.5f, len = z0 - z1;
    static const int kWalls[] = {0x4A90D8, 0xC89060, 0xE8E8E0};
    static const int kRoofs[] = {0xE8E8E8, 0xA04030, 0x3A5A7A};
    const glm::vec4 wall = Rgb(kWalls[variant]), roof = Rgb(kRoofs[variant]);
    const float w = 2.4f;
    const float h = variant == 2 ? 1.45f : 2.5f;
    auto windows = [&](float y0, float height) {
        for (float s : {-1.0f, 1.0f})
            for (float z = cz - len * 0.35f; z <= cz + len * 0.36f; z += len * 0.35f)
                b.Box({s * (w * 0.5f + 0.01f), y0 + height * 0.55f, z}, {0.03f, height * 0.4f, 1.0f}, kGlass);
    };
    if (variant == 2) {  // two stacked containers, the top one turned a little shorter
        b.Box({0, h * 0.5f, cz}, {w, h, len}, wall);
        b.Box({0, h * 1.5f + 0.02f, cz - 0.6f}, {w, h, len - 1.2f}, Rgb(0x48A068));
        windows(0.0f, h);
        for (float z = cz - len * 0.45f; z <= cz + len * 0.46f; z += 0.5f)
            b.Box({w * 0.5f + 0.015f, h * 0.5f, z}, {0.02f, h * 0.9f, 0.08f}, Rgb(0xC8C8C0));  // ribs
    } else {
        b.Box({0, h * 0.5f, cz}, {w, h, len}, wall);
        windows(0.0f, h);
        b.Box({-w * 0.5f - 0.01f, 1.0f, cz + 1.0f}, {0.03f, 2.0f, 0.9f}, Rgb(0x6A4A30));  // door
        if (variant == 1) {
            // A pitched roof whose ridge runs along the trailer: the prism is built
            // across x, so turn it a quarter about y (local x then points along -z).
            b.Push(glm::vec3(0, 0, cz), glm::angleAxis(1.5707963f, glm::vec3(0, 1, 0)));
            b.Prism({{-w * 0.5f - 0.2f, h}, {w * 0.5f + 0.2f, h}, {0.0f, h + 0.9f}}, -len * 0.5f - 0.2f,
                    len * 0.5f + 0.2f, roof);
            b.Pop();
            b.Box({0.5f, h + 0.6f, cz - len * 0.3f}, {0.35f, 0.9f, 0.35f}, Rgb(0x8A4A3A));  // chimney
        } else {
            b.Box({0, h + 0.06f, cz}, {w + 0.1f, 0.12f, len + 0.1f}, roof);
            b.Box({0, h + 0.3f, cz - len * 0.25f}, {0.9f, 0.4f, 1.2f}, Rgb(0xC8C8C8));  // air conditioner
        }
    }
}

// Stacked I-beams: each beam an I profile (two flanges and a web) along the trailer.
void IronBeams(MeshBuilder& b) {
    const float tail = -kTrailerLength + 0.8f;
    const float len = kTrailerLength - 1.8f, cz = (0.5f + tail) * 0.5f;
    const glm::vec4 steel[] = {Rgb(0x7A8088), Rgb(0x9A6A4A), Rgb(0x687078)};
    int k = 0;
    for (int layer = 0; layer < 3; ++layer) {
        const int count = 4 - (layer == 2 ? 1 : 0);
        for (int i = 0; i < count; ++i) {
            const float x = (i - (count - 1) * 0.5f) * 0.56f;
            const float y = layer * 0.46f;
            const glm::vec4 c = steel[k++ % 3];
            b.Box({x, y + 0.03f, cz}, {0.42f, 0.06f, len}, c);
            b.Box({x, y + 0.41f, cz}, {0.42f, 0.06f, len}, c);
            b.Box({x, y + 0.22f, cz}, {0.07f, 0.32f, len}, c);
        }
        b.Box({0, layer * 0.46f + 0.46f, cz + len * 0.3f}, {2.3f, 0.04f, 0.12f}, Rgb(0xF0C020));  // straps
        b.Box({0, layer * 0.46f + 0.46f, cz - len * 0.3f}, {2.3f, 0.04f, 0.12f}, Rgb(0xF0C020));
    }
}

}  // namespace

void BuildTruckModel(GameObject& root, int truckNumber) {
    RegisterWorldTextures();
    if (truckNumber < 1 || truckNumber > 6) truckNumber = 1;
    GameObject& model = root.CreateChild("Model");
    AttachMesh(model, "Body", TruckBody(truckNumber), Paint());
    const float rearWidth = 0.62f;
    AddWheel(model, 0, {-kTruckHalfTrack, kRigWheelRadius, kTruckFrontAxleZ}, 0.36f);
    AddWheel(model, 1, {kTruckHalfTrack, kRigWheelRadius, kTruckFrontAxleZ}, 0.36f);
    AddWheel(model, 2, {-(kTruckHalfTrack - 0.1f), kRigWheelRadius, kTruckRearAxleZ}, rearWidth);
    AddWheel(model, 3, {kTruckHalfTrack - 0.1f, kRigWheelRadius, kTruckRearAxleZ}, rearWidth);
    // The hood view: the driver's seat, looking a little down over the dashboard (and
    // the bonnet, on the trucks that have one).
    GameObject& hood = model.CreateChild("HoodCamera");
    hood.localPosition = CabInsideOf(kTrucks[truckNumber - 1]).eye;
    hood.localRotation = glm::angleAxis(glm::radians(9.0f), glm::vec3(1, 0, 0));
    PlaceHitchCamera(model.CreateChild("HitchCamera"), kTrucks[truckNumber - 1]);
}

void BuildTrailerModel(GameObject& root, const std::string& templateName) {
    RegisterWorldTextures();
    std::string name = templateName;
    const std::string prefix = "RigAssets/";
    if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    std::shared_ptr<Mesh>& mesh = cache[name];
    if (!mesh) {
        MeshBuilder b;
        if (name == "OilTrailer") {
            TrailerBase(b, Rgb(0x505860), Rgb(0x303438));
            OilTank(b, Rgb(0xD8DEE4), Rgb(0x8A9098), false);
        } else if (name == "OilTrailer2") {
            TrailerBase(b, Rgb(0x505860), Rgb(0xF07020));
            OilTank(b, Rgb(0xF08A2A), Rgb(0xF2F2F2), true);
        } else if (name == "WoodTrailer") {
            TrailerBase(b, Rgb(0x6A5A4A), Rgb(0x303438));
            Logs(b);
        } else if (name == "BoxTrailer") {
            TrailerBase(b, Rgb(0x8A6A4A), Rgb(0xE04848));
            Boxes(b);
        } else if (name == "HouseContainerTrailer") {
            TrailerBase(b, Rgb(0x505860), Rgb(0xF0C020));
            House(b, 0);
        } else if (name == "HouseContainerTrailer2") {
            TrailerBase(b, Rgb(0x505860), Rgb(0xF0C020));
            House(b, 1);
        } else if (name == "HouseContainerTrailer3") {
            TrailerBase(b, Rgb(0x505860), Rgb(0x48A068));
            House(b, 2);
        } else if (name == "IronTrailer") {
            TrailerBase(b, Rgb(0x404448), Rgb(0x2A62C8));
            IronBeams(b);
        } else {
            TrailerBase(b, Rgb(0x505860), Rgb(0x303438));
        }
        mesh = b.Build();
    }
    GameObject& model = root.CreateChild("Model");
    AttachMesh(model, "Body", mesh, Paint());
    const float y = -kTrailerHitchHeight + kRigWheelRadius;
    AddWheel(model, 0, {-kTruckHalfTrack, y, kTrailerAxle0Z}, 0.6f);
    AddWheel(model, 1, {kTruckHalfTrack, y, kTrailerAxle0Z}, 0.6f);
    AddWheel(model, 2, {-kTruckHalfTrack, y, kTrailerAxle1Z}, 0.6f);
    AddWheel(model, 3, {kTruckHalfTrack, y, kTrailerAxle1Z}, 0.6f);
}

}  // namespace hh
