// Scene loading, survivors, templates, random and noise.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "engine_fixture.h"

namespace hh::test {
namespace {

using Scenes = SceneWithClock;

TEST_F(Scenes, LoadHappensAtTheEndOfTheFrameAndKeepsOnlySurvivors) {
    int builds = 0;
    // Each load runs this builder again, so the counter tells how many times the scene was really
    // built.
    engine.RegisterScene("GamePlay", [&](Scene& s) {
        ++builds;
        s.CreateObject("GameHandler");
    });
    engine.LoadScene("GamePlay");  // outside a frame: at once
    EXPECT_EQ(engine.ActiveSceneName(), "GamePlay");
    GameObject& survivor = scene().CreateObject("ShowADManager");
    engine.DontDestroyOnLoad(survivor);
    // The handle turns false once its object is destroyed, which a raw pointer could not show.
    Handle<GameObject> oldHandler(engine.Find("GameHandler"));

    // Asks for the reload from inside a frame, while its own object is being updated; that object
    // is not a survivor and goes with the old scene.
    struct Reloader : Component {
        bool requested = false;
        void Update() override {
            if (requested) return;
            requested = true;
            engine().LoadScene(engine().ActiveSceneName());
        }
    };
    scene().CreateObject("R").AddComponent<Reloader>();
    engine.Step(1.0 / 60.0);
    // One build from the load outside a frame, one from the reload at the end of the step.
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(oldHandler);
    EXPECT_NE(engine.Find("GameHandler"), nullptr);
    // The same address as before: a survivor is carried over, not rebuilt.
    EXPECT_EQ(engine.Find("ShowADManager"), &survivor);
    EXPECT_EQ(engine.Find("R"), nullptr);

    engine.LoadScene("Nowhere");  // not registered: logged and ignored
    EXPECT_EQ(engine.ActiveSceneName(), "GamePlay");
    EXPECT_TRUE(DebugLog::Contains("scene not registered: Nowhere"));
}

TEST_F(Scenes, DestroyAskedForWhileTheSceneUnloadsIsSafe) {
    // An OnDisable that destroys another object of the scene being unloaded.
    struct Cleaner : Component {
        Handle<GameObject> other;
        void OnDisable() override {
            if (other) engine().Destroy(*other);
        }
    };
    engine.RegisterScene("GamePlay", [](Scene& s) {
        GameObject& trailer = s.CreateObject("Trailer");
        s.CreateObject("Mission").AddComponent<Cleaner>([&](Cleaner& c) { c.other = trailer; });
    });
    engine.LoadScene("GamePlay");
    // Unloading the first copy of the scene disables Cleaner, which then asks to destroy a trailer
    // that is going away as well.
    engine.LoadScene("GamePlay");
    StepFrames(2);  // the sweep must find nothing freed in its queue
    // This is the trailer built by the second load.
    EXPECT_NE(engine.Find("Trailer"), nullptr);
}

TEST_F(Scenes, TemplatesCopyFreshVisibleHierarchiesWithTheCopySuffix) {
    struct Label : Component {
        std::string text;
    };
    engine.templates.Register("RigAssets/OilTrailer", [](GameObject& root) {
        root.CreateChild("Label").AddComponent<Label>([](Label& l) { l.text = "Reward"; });
        root.CreateChild("Body").CreateChild("Marker").SetActive(false);
    });
    // An unknown path gives an empty template that tests false, and further down Instantiate
    // returns null for it.
    EXPECT_FALSE(engine.templates.Load("RigAssets/Missing"));
    Template t = engine.templates.Load("RigAssets/OilTrailer");
    ASSERT_TRUE(t);
    EXPECT_EQ(t.name, "OilTrailer");

    GameObject* a = engine.Instantiate("RigAssets/OilTrailer", {1, 0, 2}, glm::quat(1, 0, 0, 0));
    GameObject* b = engine.Instantiate("RigAssets/OilTrailer", {5, 0, 2}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name, "OilTrailer(Clone)");
    // The suffix "(Clone)" is seven characters long.
    EXPECT_EQ(a->name.size() - t.name.size(), 7u);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(a->Position(), glm::vec3(1, 0, 2));
    // Changing one copy must leave the other at the text the builder set, so copies share no
    // component state.
    a->Child(0)->GetComponent<Label>()->text = "changed";
    EXPECT_EQ(b->Child(0)->GetComponent<Label>()->text, "Reward");
    EXPECT_EQ(engine.Instantiate("RigAssets/Missing", {}, glm::quat(1, 0, 0, 0)), nullptr);
}

TEST(RandomAndNoise, RangesNoiseAndPingPong) {
    // A fixed seed makes the draws repeatable, so the check that all three values turn up cannot
    // fail by chance from run to run.
    Random::Seed(42);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 3u);
    // With equal bounds the lower one is returned, although the upper bound is otherwise excluded.
    EXPECT_EQ(Random::Range(4, 4), 4);  // empty range

    // The extremes start swapped, so the first samples pull both into place.
    float lo = 1, hi = 0;
    // With steps of 0.37 and 0.41 no sample after 0 lands on a whole number, so the noise is read
    // at varied spots between them.
    for (float x = 0; x < 20; x += 0.37f)
        for (float y = 0; y < 20; y += 0.41f) {
            float n = PerlinNoise(x, y);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
        }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_GT(hi - lo, 0.5f);  // it varies
    EXPECT_FLOAT_EQ(PerlinNoise(3.3f, 1.7f), PerlinNoise(3.3f, 1.7f));

    EXPECT_FLOAT_EQ(PingPong(0.5f, 2.0f), 0.5f);
    // The value climbs to 2 and comes back down, so 3 is one past the top and gives 1. A full
    // cycle is 4 long, which makes 4.5 the same as 0.5.
    EXPECT_FLOAT_EQ(PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(PingPong(4.5f, 2.0f), 0.5f);
}

// Textures made of the tiling noise meet their own copy without a seam: the noise at
// one edge of a period is the noise at the other, and it still varies in between.
TEST(TilingNoiseTest, WrapsEveryPeriodAndStaysInRange) {
    for (const int period : {2, 4, 8}) {
        SCOPED_TRACE(period);
        float lo = 1, hi = 0;
        for (float x = 0; x < float(period); x += 0.23f)
            for (float y = 0; y < float(period); y += 0.29f) {
                const float n = TilingNoise(x, y, period, 5);
                // Moving x up and y down by one period tests both axes at once, and takes y below
                // zero, where wrapping must still hold.
                EXPECT_NEAR(n, TilingNoise(x + float(period), y - float(period), period, 5), 1e-5f);
                lo = std::min(lo, n);
                hi = std::max(hi, n);
            }
        EXPECT_GE(lo, 0.0f);
        EXPECT_LE(hi, 1.0f);
        EXPECT_GT(hi - lo, 0.3f);
    }
    // Here the second coordinate wraps over 1 rather than over the period passed in, so the edges
    // at 0 and 1 must agree.
    for (float u = 0; u < 1.0f; u += 0.1f) EXPECT_NEAR(TilingFbm(u, 0.0f, 4, 4, 11), TilingFbm(u, 1.0f, 4, 4, 11), 1e-5f);
}

}  // namespace
}  // namespace hh::test
