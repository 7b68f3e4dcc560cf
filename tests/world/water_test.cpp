// The lake's moving water and the underwater view, on small scenes with a clock the
// test drives: the view switches once per crossing of the level, the wave meshes keep
// their shape where they must, the variants switch in turn.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/engine_fixture.h"
#include "engine/core/random.h"
#include "engine/input/headless_input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/change_water.h"
#include "game/world/under_water.h"
#include "game/world/water_movement.h"
#include "game/world/waves.h"
#include "game/world/wc15pro.h"

namespace hh {
namespace {

// Counts how often its object is shown and hidden.
class ShowCounter : public Component {
public:
    int shown = 0, hidden = 0;
    void OnEnable() override { ++shown; }
    void OnDisable() override { ++hidden; }
};

std::shared_ptr<Mesh> GridMesh(int cells, float size) {
    MeshBuilder b;
    b.Grid({size, size}, cells, cells, glm::vec4(1.0f));
    return b.Build();
}

// ---- the underwater view --------------------------------------------------------------

class UnderWaterTest : public test::SceneWithClock {
protected:
    void Build(float startHeight) {
        engine.RegisterScene("Lake", [this, startHeight](Scene& s) {
            camera = &s.CreateObject("Main Camera").AddComponent<Camera>();
            GameObject& under = s.CreateObject("Under");
            GameObject& out = s.CreateObject("Out");
            underCount = &under.AddComponent<ShowCounter>();
            outCount = &out.AddComponent<ShowCounter>();
            under.SetActive(false);  // as a layout would leave them before the switch
            diver = &s.CreateObject("Diver");
            diver->localPosition.y = startHeight;
            view = &diver->AddComponent<UnderWater>([&](UnderWater& u) {
                u.underwaterLevel = 7;
                u.underWaterEnvoirnment = Handle<GameObject>(under);
                u.outWaterEnvoirnment = Handle<GameObject>(out);
            });
        });
        engine.LoadScene("Lake");
    }
    void At(float height) {
        diver->localPosition.y = height;
        StepFrames(1);
    }
    bool BelowView() const { return camera->clearMode == CameraClear::SolidColor; }

    Camera* camera = nullptr;
    GameObject* diver = nullptr;
    UnderWater* view = nullptr;
    ShowCounter* underCount = nullptr;
    ShowCounter* outCount = nullptr;
};

TEST_F(UnderWaterTest, FirstFrameAtTheLevelCountsAsAboveAndSetsTheSkyView) {
    Build(7.0f);
    StepFrames(1);
    EXPECT_EQ(camera->backgroundColor, glm::vec4(0.0f, 0.4f, 0.7f, 1.0f));
    EXPECT_EQ(camera->clearMode, CameraClear::Sky);
    EXPECT_FLOAT_EQ(camera->farClip, 500.0f);
    EXPECT_FALSE(view->IsUnderwaterView());
    At(6.999f);
    EXPECT_TRUE(BelowView());
    EXPECT_FLOAT_EQ(camera->farClip, 1000.0f);
    EXPECT_TRUE(underCount->gameObject().ActiveSelf());
    EXPECT_FALSE(outCount->gameObject().ActiveSelf());
    At(7.0f);  // exactly at the level again: back above
    EXPECT_FALSE(BelowView());
    EXPECT_FLOAT_EQ(camera->farClip, 500.0f);
    EXPECT_FALSE(underCount->gameObject().ActiveSelf());
}

TEST_F(UnderWaterTest, StartingBelowGetsNoUnderwaterViewUntilItHasBeenUpOnce) {
    Build(2.0f);
    StepFrames(5);
    EXPECT_FALSE(BelowView());
    EXPECT_FALSE(underCount->gameObject().ActiveSelf());
    At(8.0f);
    EXPECT_FALSE(BelowView());
    At(2.0f);
    EXPECT_TRUE(BelowView());
}

TEST_F(UnderWaterTest, BobbingSwitchesOncePerCrossing) {
    Build(10.0f);
    StepFrames(1);
    const int outShownAtStart = outCount->shown;
    // Below, below, above, above, below, above, below, below: five crossings.
    const float heights[] = {6.5f, 6.0f, 7.2f, 7.5f, 6.9f, 7.0f, 3.0f, 2.0f};
    int switches = 0;
    bool below = false;
    for (float h : heights) {
        At(h);
        if (BelowView() != below) ++switches;
        below = BelowView();
        EXPECT_EQ(below, h < 7.0f) << "at " << h;
    }
    EXPECT_EQ(switches, 5);
    EXPECT_EQ(underCount->shown, 3);  // each way down once
    EXPECT_EQ(outCount->shown - outShownAtStart, 2);  // each way up once
}

// ---- the wave meshes --------------------------------------------------------------------

class WaveMeshTest : public test::SceneWithClock {
protected:
    // A water object drawing `mesh`, with a component made by `add`.
    template <class T, class Init>
    T& Water(std::shared_ptr<Mesh> mesh, Init init) {
        T* made = nullptr;
        engine.RegisterScene("Pond", [&](Scene& s) {
            GameObject& go = s.CreateObject("Water");
            renderer = &go.AddComponent<MeshRenderer>([&](MeshRenderer& r) { r.mesh = mesh; });
            made = &go.AddComponent<T>(init);
        });
        engine.LoadScene("Pond");
        return *made;
    }
    MeshRenderer* renderer = nullptr;
};

TEST_F(WaveMeshTest, WavesMoveOnlyTheUpCoordinateFromTheRestShapeEveryFrame) {
    auto shared = GridMesh(6, 12.0f);
    const std::vector<glm::vec3> rest = shared->vertices;
    Waves& w = Water<Waves>(shared, [](Waves& x) {
        x.scale = 0.5f;
        x.speed = 2.0f;
        x.power = 0.3f;
    });
    for (int frame = 0; frame < 40; ++frame) {
        StepFrames(1);
        const Mesh& m = *w.WaterMesh();
        const float t = float(engine.clock.time);
        for (size_t i = 0; i < rest.size(); ++i) {
            ASSERT_EQ(m.vertices[i].x, rest[i].x);
            ASSERT_EQ(m.vertices[i].z, rest[i].z);
            // Always rest plus this frame's offset: nothing adds up over frames.
            const glm::vec3 r = rest[i];
            const float expected = r.y + std::sin(t * 2.0f + r.x + r.y + r.z) * 0.5f +
                                   PerlinNoise(r.x, r.y + std::sin(0.1f * t)) * 0.3f;
            ASSERT_NEAR(m.vertices[i].y, expected, 1e-4f) << "vertex " << i << " frame " << frame;
        }
    }
    // The normals follow the surface, and the renderer's mesh is the object's own copy:
    // the mesh it was built with stays flat.
    const Mesh& m = *w.WaterMesh();
    EXPECT_TRUE(std::any_of(m.normals.begin(), m.normals.end(), [](const glm::vec3& n) { return n.y < 0.999f; }));
    EXPECT_NE(renderer->mesh, shared);
    EXPECT_EQ(shared->vertices, rest);
}

TEST_F(WaveMeshTest, WavesWithNoHeightKeepTheRestShape) {
    auto mesh = GridMesh(4, 8.0f);
    const std::vector<glm::vec3> rest = mesh->vertices;
    Waves& w = Water<Waves>(mesh, [](Waves& x) {
        x.scale = 0.0f;
        x.power = 0.0f;
    });
    StepFrames(30);
    EXPECT_EQ(w.WaterMesh()->vertices, rest);
}

TEST_F(WaveMeshTest, RipplesNeverMoveTheOuterRingOrVerticesPastTheGrid) {
    struct Case {
        int cells;  // 10: the 11 x 11 grid; 12: 169 vertices, more than the grid has
        size_t moving;
    };
    for (const Case c : {Case{10, 81}, Case{12, 81}}) {
        SCOPED_TRACE(c.cells);
        auto mesh = GridMesh(c.cells, 20.0f);
        const std::vector<glm::vec3> rest = mesh->vertices;
        Water<WC15PRO>(mesh, [](WC15PRO& r) { r.wavesHeight = 0.4f; });
        std::vector<bool> moved(rest.size(), false);
        for (int frame = 0; frame < 120; ++frame) {
            StepFrames(1);
            for (size_t i = 0; i < rest.size(); ++i) {
                const glm::vec3 v = renderer->mesh->vertices[i];
                ASSERT_EQ(v.x, rest[i].x);
                ASSERT_EQ(v.z, rest[i].z);
                if (std::abs(v.y - rest[i].y) > 1e-6f) moved[i] = true;
                if (!WC15PRO::IsInner(int(i))) {
                    ASSERT_EQ(v.y, rest[i].y) << "vertex " << i;
                }
                ASSERT_LE(std::abs(v.y - rest[i].y), 0.4f + 1e-5f) << "offsets add up at " << i;
            }
        }
        EXPECT_EQ(size_t(std::count(moved.begin(), moved.end(), true)), c.moving);
    }
    // The ring of an 11 x 11 grid: its first and last rows and columns.
    int ring = 0;
    for (int i = 0; i < 121; ++i) ring += WC15PRO::IsInner(i) ? 0 : 1;
    EXPECT_EQ(ring, 40);
}

TEST_F(WaveMeshTest, RipplesKeepTheirSpeedAtAnyFrameRateAndMoveTheMeshInPlace) {
    // One second at 30, 60 and 120 frames a second: the same phase and the same shape.
    std::vector<std::vector<glm::vec3>> shapes;
    for (const int fps : {30, 60, 120}) {
        SCOPED_TRACE(fps);
        auto mesh = GridMesh(10, 20.0f);
        WC15PRO& r = Water<WC15PRO>(mesh, [](WC15PRO& w) { w.wavesHeight = 0.4f; });
        StepFrames(1, 1.0 / fps);
        const glm::vec3* storage = renderer->mesh->vertices.data();
        StepFrames(fps - 1, 1.0 / fps);
        EXPECT_NEAR(r.Phase(), r.speed * 1.0f, 1e-4f);
        EXPECT_EQ(renderer->mesh->vertices.data(), storage) << "the vertices were copied";
        shapes.push_back(renderer->mesh->vertices);
    }
    for (size_t k = 1; k < shapes.size(); ++k)
        for (size_t i = 0; i < shapes[0].size(); ++i) ASSERT_NEAR(shapes[k][i].y, shapes[0][i].y, 1e-4f) << i;

    // A slowed game's ripple moves as slowly as its clock.
    auto mesh = GridMesh(10, 20.0f);
    WC15PRO& slowed = Water<WC15PRO>(mesh, [](WC15PRO&) {});
    engine.clock.timeScale = 0.5;
    StepSeconds(2.0);
    EXPECT_NEAR(slowed.Phase(), slowed.speed * 1.0f, 1e-4f);
}

// ---- the sliding texture and the variants -------------------------------------------

TEST_F(WaveMeshTest, WaterTextureSlidesDiagonallyAndBack) {
    auto mesh = GridMesh(1, 4.0f);
    WaterMovement& m = Water<WaterMovement>(mesh, [](WaterMovement&) {});
    m.rend = Handle<MeshRenderer>(*renderer);
    m.speed = 2.0f;
    StepFrames(1, 0.0);
    EXPECT_EQ(renderer->material->mainTextureOffset, glm::vec2(0.0f));
    StepFrames(200, 0.25);  // 50 s: 100 / speed
    EXPECT_NEAR(renderer->material->mainTextureOffset.x, 15.0f, 1e-3f);
    EXPECT_NEAR(renderer->material->mainTextureOffset.y, 15.0f, 1e-3f);
    StepFrames(100, 0.25);  // 25 s more: half-way back
    EXPECT_NEAR(renderer->material->mainTextureOffset.x, 7.5f, 1e-3f);
}

class ChangeWaterTest : public test::SceneWithClock {
protected:
    ChangeWaterTest() : input(engine.AddSystem<HeadlessInput>()) {}
    void Build(int variants) {
        engine.RegisterScene("Waters", [this, variants](Scene& s) {
            GameObject& holder = s.CreateObject("Waters");
            for (int i = 0; i < variants; ++i) {
                GameObject& w = holder.CreateChild("Water" + std::to_string(i));
                w.CreateChild("Surface").CreateChild("Foam");
                objects.push_back(&w);
            }
            change = &holder.AddComponent<ChangeWater>([&](ChangeWater& c) {
                for (GameObject* w : objects) c.waters.emplace_back(*w);
            });
        });
        engine.LoadScene("Waters");
    }
    // Index of the one variant shown with all its children; -1 when not exactly one.
    int Shown() const {
        int shown = -1, count = 0;
        for (size_t i = 0; i < objects.size(); ++i) {
            GameObject& foam = *objects[i]->Child(0)->Child(0);
            if (objects[i]->ActiveSelf()) {
                ++count;
                shown = int(i);
                if (!foam.ActiveInHierarchy()) return -1;
            } else if (objects[i]->Child(0)->ActiveSelf() || foam.ActiveSelf()) {
                return -1;  // a hidden variant keeps its children hidden too
            }
        }
        return count == 1 ? shown : -1;
    }

    HeadlessInput& input;
    std::vector<GameObject*> objects;
    ChangeWater* change = nullptr;
};

TEST_F(ChangeWaterTest, EachPressShowsTheNextVariantInTurn) {
    Build(3);
    StepFrames(3);
    EXPECT_EQ(change->CurrentIndex(), 0);  // no press, no switch
    const std::function<void()> presses[] = {
        [&] { input.TapKey(Key::Other); },
        [&] { input.TapKey(Key::Space); },
        [&] {
            input.ConnectGamepad();
            input.PressButton(GamepadButton::South);
        },
        [&] {
            input.FingerDown(0, {20.0f, 20.0f});
        },
    };
    const int expected[] = {1, 2, 0, 1};
    for (int i = 0; i < 4; ++i) {
        presses[i]();
        StepFrames(1);
        EXPECT_EQ(Shown(), expected[i]) << "press " << i;
        StepFrames(2);  // held, not pressed again
        EXPECT_EQ(change->CurrentIndex(), expected[i]);
    }
}

TEST_F(ChangeWaterTest, WithoutVariantsAPressChangesNothing) {
    Build(0);
    input.TapKey(Key::Return);
    StepFrames(2);
    EXPECT_EQ(change->CurrentIndex(), 0);
}

}  // namespace
}  // namespace hh
