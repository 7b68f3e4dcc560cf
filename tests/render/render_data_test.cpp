// Render data that works without a GL context: mesh building, text decoding and
// layout, the glyph atlas, textures, PNG files and the rig and world models.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/font_locator.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/png_image.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture_library.h"
#include "game/scenes/rig_models.h"
#include "game/scenes/town_edge.h"
#include "game/scenes/traffic_models.h"
#include "game/scenes/world_models.h"
#include "game/world/signal_plan.h"
#include "store/temp_dir.h"

namespace hh {
namespace {

// ---- mesh building ---------------------------------------------------------------------

struct ShapeCase {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    glm::vec3 inside;  // a point inside the closed shape
};

// Every triangle's winding and stored normal point away from a point inside its shape.
void ExpectFacesOutwards(const Mesh& m, const glm::vec3& inside, const char* name) {
    // Checks complete triples of indices only. An empty mesh makes no checks at all, so a caller
    // has to rule that out or compare the triangle count itself.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 a = m.vertices[m.indices[t]], p = m.vertices[m.indices[t + 1]],
                        q = m.vertices[m.indices[t + 2]];
        // The cross product follows the corner order, so swapping two corners flips it. Comparing
        // it with the line from the inside point to the triangle's centre therefore tests the
        // winding. This works for convex shapes, where every face has the whole inside behind it.
        const glm::vec3 n = glm::cross(p - a, q - a);
        const glm::vec3 out = (a + p + q) / 3.0f - inside;
        EXPECT_GT(glm::dot(n, out), 0.0f) << name << " triangle " << t / 3;
        // A dot product of 0.99 allows about 8 degrees between the stored normal and the real
        // face. On shapes this coarse, normals smoothed across neighbouring faces would miss it:
        // the five-sided cylinder's sides already stand 36 degrees from their shared edges.
        EXPECT_GT(glm::dot(m.normals[m.indices[t]], glm::normalize(n)), 0.99f) << name << " normal " << t / 3;
    }
}

// Culling and lighting both rely on every face pointing out of its shape.
TEST(MeshBuilderTest, ClosedShapesFaceOutwards) {
    // The two prisms are the same solid, given with the outline in opposite directions and the two
    // x limits swapped, so the builder has to settle the winding itself. The cylinders cover each
    // axis, because swapping axes can turn faces inside out on one axis and not on another.
    const ShapeCase cases[] = {
        {"box", [](MeshBuilder& b) { b.Box({1, 2, 3}, {2, 1, 4}, glm::vec4(1)); }, {1, 2, 3}},
        {"cylinder x", [](MeshBuilder& b) { b.Cylinder({0, 0, 0}, 0.5f, 2.0f, 0, 9, glm::vec4(1)); }, {0, 0, 0}},
        {"cylinder y", [](MeshBuilder& b) { b.Cylinder({0, 1, 0}, 0.5f, 2.0f, 1, 9, glm::vec4(1)); }, {0, 1, 0}},
        {"cylinder z", [](MeshBuilder& b) { b.Cylinder({0, 0, 5}, 1.0f, 3.0f, 2, 5, glm::vec4(1)); }, {0, 0, 5}},
        {"cone", [](MeshBuilder& b) { b.Cone({0, 0, 0}, 1.0f, 2.0f, 7, glm::vec4(1)); }, {0, 0.5f, 0}},
        {"sphere", [](MeshBuilder& b) { b.Sphere({0, 0, 0}, 1.0f, 4, 6, glm::vec4(1)); }, {0, 0, 0}},
        {"prism ccw", [](MeshBuilder& b) { b.Prism({{0, 0}, {2, 0}, {2, 1}, {0, 2}}, -1, 1, glm::vec4(1)); }, {0, 0.8f, 1}},
        {"prism cw", [](MeshBuilder& b) { b.Prism({{0, 2}, {2, 1}, {2, 0}, {0, 0}}, 1, -1, glm::vec4(1)); }, {0, 0.8f, 1}},
        {"turned box", [](MeshBuilder& b) {
             // The box is drawn at its own origin and lands where the pushed frame puts it, which
             // is why the case gives (3, 0, 0) as its inside point.
             b.Push({3, 0, 0}, glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 0))), {1, 2, 1});
             b.Box({0, 0, 0}, {1, 1, 1}, glm::vec4(1));
             b.Pop();
         }, {3, 0, 0}},
    };
    for (const ShapeCase& c : cases) {
        // A fresh builder for each case keeps one shape's triangles from being measured against
        // another's inside point.
        MeshBuilder b;
        c.build(b);
        auto m = b.Build();
        // Without this an empty mesh would pass, since the face check loops over nothing.
        ASSERT_FALSE(m->indices.empty()) << c.name;
        ExpectFacesOutwards(*m, c.inside, c.name);
    }
}

// Shapes that leave out faces nobody sees keep exactly the others, each still facing
// out of the shape; the faces asked for are in the shape's own frame.
TEST(MeshBuilderTest, OpenShapesKeepTheOtherFacesFacingOutwards) {
    using Caps = MeshBuilder::Caps;
    struct OpenCase {
        const char* name;
        std::function<void(MeshBuilder&)> build;
        glm::vec3 inside;
        // An exact count, because the direction checks can't notice a face that was dropped by
        // mistake.
        size_t triangles;
        std::vector<glm::vec3> missing;  // no kept face points this way
    };
    // Shared by the build step and the expected direction of the turned box, so that both use the
    // very same rotation.
    const glm::quat turn = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 0)));
    // Clearing two of the six faces leaves four, at two triangles each: the 8 expected below.
    const unsigned noEnds = MeshBuilder::kAllFaces & ~(MeshBuilder::kLeft | MeshBuilder::kRight);
    // A box face is two triangles, so leaving out the bottom gives 12 - 2 = 10. A cylinder with n
    // sides has 2n triangles round it and n - 2 in each closed end: 8 sides with one end make 16 +
    // 6 = 22, and 6 sides with both ends make 12 + 4 + 4 = 20.
    const OpenCase cases[] = {
        {"box on the ground",
         [](MeshBuilder& b) { b.Box({1, 2, 3}, {2, 1, 4}, glm::vec4(1), MeshBuilder::kNoBottom); }, {1, 2, 3}, 10,
         {{0, -1, 0}}},
        {"plate, front only", [](MeshBuilder& b) { b.Box({0, 0, 0}, {1, 1, 0.1f}, glm::vec4(1), MeshBuilder::kFront); },
         {0, 0, 0}, 2, {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, -1}}},
        {"box with open ends", [&](MeshBuilder& b) { b.Box({0, 0, 0}, {1, 1, 1}, glm::vec4(1), noEnds); }, {0, 0, 0}, 8,
         {{1, 0, 0}, {-1, 0, 0}}},
        {"turned box on its own bottom", [&](MeshBuilder& b) {
             // The face mask is applied before the turn. The missing face is then the box's own
             // bottom, which points along turn * (0, -1, 0) and not straight down.
             b.Push({3, 0, 0}, turn);
             b.Box({0, 0, 0}, {1, 1, 1}, glm::vec4(1), MeshBuilder::kNoBottom);
             b.Pop();
         }, {3, 0, 0}, 10, {turn * glm::vec3(0, -1, 0)}},
        {"cylinder, open tube",
         [](MeshBuilder& b) { b.Cylinder({0, 1, 0}, 0.5f, 2.0f, 1, 8, glm::vec4(1), Caps::kNone); }, {0, 1, 0}, 16,
         {{0, 1, 0}, {0, -1, 0}}},
        {"cylinder, high end closed",
         [](MeshBuilder& b) { b.Cylinder({0, 0, 5}, 1.0f, 3.0f, 2, 8, glm::vec4(1), Caps::kHigh); }, {0, 0, 5}, 22,
         {{0, 0, -1}}},
        {"cylinder, low end closed",
         [](MeshBuilder& b) { b.Cylinder({0, 0, 0}, 0.5f, 2.0f, 0, 6, glm::vec4(1), Caps::kLow); }, {0, 0, 0}, 16,
         {{1, 0, 0}}},
        {"cylinder, both ends", [](MeshBuilder& b) { b.Cylinder({0, 0, 0}, 0.5f, 2.0f, 0, 6, glm::vec4(1)); },
         {0, 0, 0}, 20, {}},
    };
    for (const OpenCase& c : cases) {
        MeshBuilder b;
        c.build(b);
        auto m = b.Build();
        EXPECT_EQ(m->indices.size() / 3, c.triangles) << c.name;
        ExpectFacesOutwards(*m, c.inside, c.name);
        // One corner's normal can stand for the triangle here, because ExpectFacesOutwards has
        // just compared that same corner with the real face.
        for (size_t t = 0; t + 2 < m->indices.size(); t += 3)
            for (const glm::vec3& away : c.missing)
                EXPECT_LT(glm::dot(m->normals[m->indices[t]], away), 0.99f) << c.name << " triangle " << t / 3;
    }
}

TEST(MeshBuilderTest, WaterGridIsElevenByElevenRowByRowFacingUp) {
    MeshBuilder b;
    // Ten cells a side need eleven vertices a side, 2 units apart over 20. Vertex i stands in row
    // i / 11 and column i % 11, so 60 = 5 * 11 + 5 is the centre, and 59 and 61 are its neighbours
    // along x.
    b.Grid({20.0f, 20.0f}, 10, 10, glm::vec4(1));
    auto m = b.Build();
    ASSERT_EQ(m->vertices.size(), 121u);
    EXPECT_EQ(m->vertices[0], glm::vec3(-10, 0, -10));
    EXPECT_EQ(m->vertices[1], glm::vec3(-8, 0, -10));   // along a row first
    EXPECT_EQ(m->vertices[11], glm::vec3(-10, 0, -8));  // then the next row
    // Raise the centre: recomputed normals tilt away from it, and stay unit length.
    m->vertices[60].y = 2.0f;
    // Read after the vertex is moved and before the normals are rebuilt, so that the growth
    // checked below comes from RecalculateNormals itself.
    const uint64_t before = m->version;
    m->RecalculateNormals();
    EXPECT_GT(m->version, before);
    // The centre is 2 up and its neighbours are 2 away, so the slope between them is 45 degrees.
    // Vertex 59 leans towards -x and 61 towards +x. Corner 0 touches flat cells only and must
    // still point straight up.
    EXPECT_NEAR(glm::length(m->normals[59]), 1.0f, 1e-5f);
    EXPECT_LT(m->normals[59].x, -0.1f);
    EXPECT_GT(m->normals[61].x, 0.1f);
    EXPECT_NEAR(m->normals[0].y, 1.0f, 1e-5f);
}

// ---- text --------------------------------------------------------------------------------

TEST(TextTest, Utf8DecodingReplacesMalformedBytes) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // A sequence cut short costs one replacement mark per byte, while a complete but forbidden one
    // costs a single mark for all its bytes. The literal holding \xFF is split in two because a
    // hex escape takes in every hex digit after it, and the letter b is one.
    const Case cases[] = {
        {"Reward\n", U"Reward\n"},
        {"任务完成", U"任务完成"},
        {"500$", U"500$"},
        {std::string("\xE4\xBB", 2), U"\uFFFD\uFFFD"},            // cut short
        {std::string("\xC0\xAF"), U"\uFFFD"},                     // overlong '/'
        {std::string("\xED\xA0\x80"), U"\uFFFD"},                 // a lone surrogate
        {std::string("a\xFF" "b"), U"a\uFFFDb"},
        {std::string("\xF0\x9F\x9A\x9A"), U"\U0001F69A"},          // four bytes
    };
    for (const Case& c : cases) EXPECT_EQ(GlyphAtlas::DecodeUtf8(c.in), c.out) << c.in;
}

// Finds a font on the machine before each test. Where there is none the tests are skipped, as the
// result would say nothing about the atlas or the layout.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            font_ = FontLocator::Find();
        } catch (const FontError& e) {
            // A skip raised in SetUp also keeps the test body from running, so no test goes on
            // with an unfilled font_.
            GTEST_SKIP() << e.what();
        }
    }
    FontFile font_;
};

TEST_F(FontTest, FoundFontHasChineseGlyphsAndTheAtlasRefillsWhenFull) {
    GlyphAtlas atlas(font_);
    EXPECT_TRUE(atlas.HasGlyph(U'任')) << font_.path << " has no Chinese glyphs";
    const Glyph a = atlas.Get(U'任', 32);
    // Loose lower bounds: they tell a real 32 px character from an empty or tiny one without
    // depending on which font was found.
    EXPECT_GT(a.w, 10);
    EXPECT_GT(a.advance, 20.0f);
    // Asking again for the same character and size must return the same place in the atlas, not a
    // second copy.
    const Glyph again = atlas.Get(U'任', 32);
    EXPECT_EQ(again.x, a.x);
    EXPECT_EQ(again.y, a.y);

    // A tiny atlas fills at once: it starts again, and the newest glyph still fits.
    GlyphAtlas small(font_, 64);
    // Eleven characters at 30 px can't share 64 x 64 pixels, where about two by two fit, so the
    // atlas has to start again during the loop. A higher generation tells holders of earlier
    // glyphs that their places no longer count.
    const uint64_t gen = small.Generation();
    for (char32_t c : std::u32string(U"任务完成下一关返回菜单")) small.Get(c, 30);
    EXPECT_GT(small.Generation(), gen);
    // This is also the last character of the loop. It must have a picture, and that picture must
    // lie wholly inside the 64 pixel atlas.
    const Glyph last = small.Get(U'单', 30);
    EXPECT_GT(last.w, 0);
    EXPECT_LE(last.x + last.w, 64);
    EXPECT_LE(last.y + last.h, 64);
}

TEST_F(FontTest, LayoutWrapsChineseAnywhereAndLatinAtSpaces) {
    GlyphAtlas atlas(font_);
    TextLayoutRequest req;
    req.pixelSize = 20;
    // With characters about 20 px wide, three fit in 70 and a fourth would need 80, so the nine
    // characters take three lines. There are no spaces in the text, so the breaks must fall
    // between characters.
    req.box = glm::vec2(70.0f, 200.0f);
    const TextLayoutResult zh = TextLayout::Lay(atlas, "当前没有可用的视频", req);
    EXPECT_GE(zh.lines, 3);
    // Two pixels more than the box, as a glyph's picture may reach slightly past its advance.
    for (const PlacedGlyph& g : zh.glyphs) EXPECT_LE(g.topLeft.x + g.size.x, 72.0f);

    // Wide enough for "Go To Me" but not for "Go To Menu": the whole word moves down.
    req.box = glm::vec2(atlas.Measure(U"Go To Me", 20) + 1.0f, 200.0f);
    // A layout that broke words anywhere would keep "Me" on the first line and move just "nu"
    // down.
    const TextLayoutResult en = TextLayout::Lay(atlas, "Go To Menu", req);
    ASSERT_EQ(en.lines, 2);
    int second = 0;
    // Ten pixels is half the text size: more than the difference in height between a capital and a
    // small letter on one line, and less than the step to the next line. The comparison adds 1 for
    // each glyph lower than that.
    for (const PlacedGlyph& g : en.glyphs) second += g.topLeft.y > en.glyphs.front().topLeft.y + 10.0f;
    EXPECT_EQ(second, 4) << "\"Menu\" whole on the second line";
    const TextLayoutResult broken = TextLayout::Lay(atlas, "Reward\n1200$", TextLayoutRequest{});
    EXPECT_EQ(broken.lines, 2);
}

// A --font that is wrong says what is wrong with it: missing, not a file, not a font.
TEST(FontLocatorTest, AWrongOverrideFileIsAClearError) {
    const testing::TempDir dir;
    const std::string junk = (dir.path() / "hh_not_a_font.ttf").string();
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // locator opens it.
    std::ofstream(junk) << "not a font";
    struct Case {
        std::string path;
        std::string says;
    };
    const Case cases[] = {
        {"/no/such/font.ttf", "font file not found: /no/such/font.ttf"},
        {"/dev/null", "/dev/null is not a font: it is not a regular file"},
        {dir.str(), dir.str() + " is not a font: it is not a regular file"},
        {junk, junk + " is not a font"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            FontLocator::Find(c.path);
            // Reached only if Find did not throw. It records a failure without ending the test, so
            // the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const FontError& e) {
            // Searching backwards from position 0 can match at the very start only, so this is a
            // prefix test. Further detail may follow the expected words.
            EXPECT_EQ(std::string(e.what()).rfind(c.says, 0), 0u) << e.what();
        }
    }
    // A real font is taken as given.
    const FontFile found = FontLocator::Find();
    EXPECT_EQ(FontLocator::Find(found.path).path, found.path);
}

// ---- pictures and textures -----------------------------------------------------------

TEST(PngImageTest, RoundTripAndBadFiles) {
    const testing::TempDir temp;
    // Nothing creates this folder or "sub" here; Save has to make both.
    const auto dir = temp.path() / "hh_png_test";
    PngImage img;
    img.width = 3;
    img.height = 2;
    // Six pixels of four bytes. Red climbs from 0 to 200 in steps of 40 and green falls from 255,
    // so no two pixels are alike and a swapped row or channel would show in the comparison.
    for (int i = 0; i < 6; ++i) img.rgba.insert(img.rgba.end(), {uint8_t(i * 40), uint8_t(255 - i), 7, 255});
    const std::string path = (dir / "sub" / "shot.png").string();
    ASSERT_TRUE(img.Save(path));
    PngImage back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.rgba, img.rgba);

    std::string error;
    // Has to come after the Save above, which created the folder; a stream doesn't make missing
    // folders.
    std::ofstream(dir / "bad.png") << "garbage";
    EXPECT_FALSE(back.Load((dir / "bad.png").string(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(back.Load((dir / "missing.png").string(), &error));
    PngImage empty;
    // An image with no pixels must be refused before a file is created, which the next check
    // confirms.
    EXPECT_FALSE(empty.Save((dir / "empty.png").string(), &error));
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
}

TEST(TextureLibraryTest, UnknownAndBrokenTexturesReadAsNone) {
    EXPECT_EQ(TextureLibrary::Get("no such texture"), nullptr);
    // A 4 x 4 texture needs 64 bytes and this one has none. Get must turn it down and not hand out
    // a size that its pixels don't back up.
    TextureLibrary::Register("test_broken", [] {
        TextureData d;
        d.width = d.height = 4;  // no pixels
        return d;
    });
    EXPECT_EQ(TextureLibrary::Get("test_broken"), nullptr);
    // The world's texture names can be looked up once this has run.
    RegisterWorldTextures();
    for (const char* name : {"grass", "asphalt", "water", "sky_clouds", "parking_stripes", "facade", "sand"}) {
        const TextureData* t = TextureLibrary::Get(name);
        ASSERT_NE(t, nullptr) << name;
        // Four bytes per pixel. The cast comes first so that the whole product is worked out in
        // size_t.
        EXPECT_EQ(t->rgba.size(), size_t(t->width) * t->height * 4) << name;
    }
}

// ---- models --------------------------------------------------------------------------

class ModelTest : public ::testing::Test {
protected:
    GameObject& Root(const std::string& name) { return engine_.ActiveScene().CreateObject(name); }
    // Returns null when the model or its body is absent, so callers assert the result before using
    // it.
    static std::shared_ptr<Mesh> BodyMesh(GameObject& root) {
        GameObject* model = root.FindChild("Model");
        if (!model || !model->FindChild("Body")) return nullptr;
        return model->FindChild("Body")->GetComponent<MeshRenderer>()->mesh;
    }
    Engine engine_;
};

TEST_F(ModelTest, SixTrucksAreDifferentAndStandOnTheirWheels) {
    std::set<size_t> shapes;
    for (int n = 1; n <= 6; ++n) {
        GameObject& root = Root("Truck");
        // Added first to show that the builder appends its model: the existing child keeps index 0
        // and "Model" becomes 1.
        root.CreateChild("Connector");
        BuildTruckModel(root, n);
        ASSERT_EQ(root.ChildCount(), 2u) << "one model child added after the existing ones";
        EXPECT_EQ(root.Child(1)->name, "Model");
        auto body = BodyMesh(root);
        ASSERT_TRUE(body);
        // Folds vertex count, the first vertex's red and the height in hundredths into one number.
        // Two trucks equal in count and colour but 2.50 and 2.60 high differ by 10. Equal numbers
        // merge in the set, so six entries at the end mean six different trucks.
        shapes.insert(body->vertices.size() * 31 + size_t(body->colors[0].r * 255) * 7 + size_t(body->boundsMax().y * 100));
        for (int w = 0; w < 4; ++w) {
            GameObject* wheel = root.Child(1)->FindChild("Wheel" + std::to_string(w));
            ASSERT_NE(wheel, nullptr);
            // A wheel centre one radius above the root puts the tyre's lowest point at the root's
            // own height, which is the ground for a truck.
            EXPECT_NEAR(wheel->localPosition.y, kRigWheelRadius, 1e-4f);
            EXPECT_EQ(wheel->localPosition.x < 0, w % 2 == 0) << "left wheels first";
        }
        EXPECT_NEAR(body->boundsMin().y, 0.6f, 0.5f) << "the body rides above the ground";
    }
    EXPECT_EQ(shapes.size(), 6u);
}

TEST_F(ModelTest, EightTrailersAreDifferentWithWheelsOnTheGround) {
    const char* names[] = {"OilTrailer", "OilTrailer2", "WoodTrailer", "BoxTrailer", "HouseContainerTrailer",
                           "HouseContainerTrailer2", "HouseContainerTrailer3", "RigAssets/IronTrailer"};
    // Two measures of difference: distinct mesh objects, and distinct vertex counts. The second
    // may have one match among the eight, since different loads can happen to use equally many
    // vertices.
    std::set<const Mesh*> meshes;
    std::set<size_t> sizes;
    for (const char* name : names) {
        GameObject& root = Root(name);
        root.CreateChild("RewardLabel");
        BuildTrailerModel(root, name);
        EXPECT_EQ(root.Child(0)->name, "RewardLabel") << "the label stays child 0";
        auto body = BodyMesh(root);
        ASSERT_TRUE(body) << name;
        meshes.insert(body.get());
        sizes.insert(body->vertices.size());
        EXPECT_LT(body->boundsMax().z, 1.0f) << name << ": the hitch is the front";
        EXPECT_NEAR(body->boundsMin().z, -kTrailerLength + 0.8f, 0.3f) << name;
        // A trailer's origin is its hitch, not the ground. The ground lies kTrailerHitchHeight
        // below it, at negative y, and the wheels are measured against the same level.
        EXPECT_NEAR(body->boundsMin().y, -kTrailerHitchHeight, 0.05f) << name << ": legs reach the ground";
        for (int w = 0; w < 4; ++w) {
            GameObject* wheel = root.FindChild("Model")->FindChild("Wheel" + std::to_string(w));
            ASSERT_NE(wheel, nullptr);
            EXPECT_NEAR(wheel->localPosition.y - kRigWheelRadius, -kTrailerHitchHeight, 1e-4f);
        }
    }
    EXPECT_EQ(meshes.size(), 8u);
    EXPECT_GE(sizes.size(), 7u) << "every load looks different";
    // A second copy shares the first one's meshes.
    GameObject& again = Root("again");
    BuildTrailerModel(again, "OilTrailer");
    EXPECT_EQ(meshes.count(BodyMesh(again).get()), 1u);
}

// Every mesh under `root`, with the world matrix of the object drawing it.
std::vector<std::pair<const Mesh*, glm::mat4>> MeshesUnder(const GameObject& root) {
    std::vector<MeshRenderer*> renderers;
    root.GetComponentsInChildren<MeshRenderer>(renderers, true);
    std::vector<std::pair<const Mesh*, glm::mat4>> out;
    for (MeshRenderer* r : renderers)
        if (r->mesh) out.emplace_back(r->mesh.get(), r->gameObject().WorldMatrix());
    // The mesh pointers don't own anything; they hold while the scene's objects keep their meshes.
    return out;
}

// The town's street furniture is drawn many times over in every frame, on machines
// where each triangle costs: each model keeps to the triangles it needs, and none lays
// a face on the ground, where nobody can see it.
TEST_F(ModelTest, StreetFurnitureKeepsToItsTrianglesWithNoFaceOnTheGround) {
    struct Case {
        std::string name;
        std::function<void(GameObject&)> build;
        size_t triangles;  // at most
    };
    // The numbers are ceilings, so a model may use fewer triangles. The list isn't const because
    // the signal phases are added below.
    std::vector<Case> cases = {
        {"signal heads of a junction", [](GameObject& r) { BuildSignalHeads(r); }, 672},
        {"street lamp", [](GameObject& r) { BuildStreetLamp(r); }, 56},
        {"fir tree", [](GameObject& r) { BuildTree(r, 0, 6.0f); }, 48},
        {"round tree", [](GameObject& r) { BuildTree(r, 1, 6.0f); }, 78},
        {"low house, pitched roof", [](GameObject& r) { BuildBuilding(r, {12, 6, 10}, 0); }, 44},
        {"tower, flat roof", [](GameObject& r) { BuildBuilding(r, {14, 24, 12}, 1); }, 58},
        {"bus shelter", [](GameObject& r) { BuildBusShelter(r); }, 86},
        {"traffic light", [](GameObject& r) { BuildTrafficLight(r); }, 170},
        {"town edge", [this](GameObject&) { BuildTownEdge(engine_.ActiveScene()); }, 3352},
    };
    // The phase is captured by value, as the builders run after this loop has ended.
    for (int phase = 0; phase < signal_plan::kPhaseCount; ++phase)
        cases.push_back({"lamps of phase " + std::to_string(phase),
                         [phase](GameObject& r) { BuildSignalPhaseLamps(r, phase); }, 152});
    for (const Case& c : cases) {
        GameObject& root = Root("Model");
        c.build(root);
        // The town edge is built into the scene and not under the root made for the case, so it is
        // looked up by name.
        const GameObject* built = c.name == "town edge" ? engine_.ActiveScene().Find("TownEdge") : &root;
        ASSERT_NE(built, nullptr) << c.name;
        size_t triangles = 0;
        for (const auto& [mesh, world] : MeshesUnder(*built)) {
            triangles += mesh->indices.size() / 3;
            for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
                // A triangle lies on the ground only when its highest corner does, so one that
                // merely touches it with an edge is left alone.
                float highest = -1e9f;
                for (size_t k = 0; k < 3; ++k) {
                    const glm::vec3 v = mesh->vertices[mesh->indices[t + k]];
                    highest = std::max(highest, glm::vec3(world * glm::vec4(v, 1.0f)).y);
                }
                // The 3 x 3 part turns the normal without moving it, and normalizing takes out any
                // scale before the comparison with straight down.
                const glm::vec3 n = glm::normalize(glm::mat3(world) * mesh->normals[mesh->indices[t]]);
                EXPECT_FALSE(highest < 1e-3f && n.y < -0.99f)
                    << c.name << ": a face down on the ground, triangle " << t / 3;
            }
        }
        // A builder that drew nothing would otherwise meet every ceiling.
        EXPECT_GT(triangles, 0u) << c.name;
        EXPECT_LE(triangles, c.triangles) << c.name;
    }
}

// The fence on the town's wall has a post every 12 m all the way round, drawn in pieces
// short enough for the renderer to leave out the ones out of view or in the fog.
TEST_F(ModelTest, TownFencePostsStandAllRoundInShortPieces) {
    BuildTownEdge(engine_.ActiveScene());
    const GameObject* edge = engine_.ActiveScene().Find("TownEdge");
    ASSERT_NE(edge, nullptr);
    size_t pieces = 0, postTops = 0;
    for (const auto& [mesh, world] : MeshesUnder(*edge)) {
        const glm::vec3 lo(world * glm::vec4(mesh->boundsMin(), 1.0f)), hi(world * glm::vec4(mesh->boundsMax(), 1.0f));
        // A turned object can swap which corner has the smaller x or z, so the spans are taken as
        // absolute values.
        const float across = std::max(std::abs(hi.x - lo.x), std::abs(hi.z - lo.z));
        if (across > 100.0f) continue;  // the walls and rails, one mesh all round
        ++pieces;
        for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3)
            if (mesh->normals[mesh->indices[t]].y > 0.99f) ++postTops;
        EXPECT_LT(hi.y, 5.0f);
        EXPECT_GT(lo.y, 3.0f) << "the posts stand on the wall";
    }
    EXPECT_GE(pieces, 16u);
    // Counts both ends of a side. With an edge of 300, for example, a side is 600 long and has 50
    // + 1 = 51 posts; four sides then give 204 posts and 408 top triangles. Each side counts its
    // own end posts at the corners.
    const int postsPerSide = int(2.0f * kTownEdge / 12.0f) + 1;
    EXPECT_EQ(postTops, size_t(4 * postsPerSide) * 2) << "two triangles on top of each post";
}

}  // namespace
}  // namespace hh
