// The scenery animators on the scaled clock: the clouds' texture drift wraps and the
// spinning props turn at their rate about their own axes.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "core/engine_fixture.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/dome_texture_movement.h"
#include "game/world/object_rotation.h"

namespace hh {
namespace {

class SceneryTest : public test::SceneWithClock {
protected:
    template <class T, class Init>
    T& Make(Init init) {
        T* made = nullptr;
        engine.RegisterScene("Scenery", [&](Scene& s) {
            GameObject& go = s.CreateObject("Prop");
            go.localRotation = glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f)));
            renderer = &go.AddComponent<MeshRenderer>();
            made = &go.AddComponent<T>(init);
        });
        engine.LoadScene("Scenery");
        return *made;
    }
    MeshRenderer* renderer = nullptr;
};

TEST_F(SceneryTest, CloudDriftWrapsAtOneAndLeavesTheSecondCoordinate) {
    DomeTextureMovement& d = Make<DomeTextureMovement>([](DomeTextureMovement& x) { x.offset.y = 0.3f; });
    d.rend = Handle<MeshRenderer>(*renderer);
    StepSeconds(5.0);
    EXPECT_NEAR(d.offset.x, 0.5f, 1e-3f);
    float highest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        StepFrames(1);
        highest = std::max(highest, d.offset.x);
        ASSERT_GE(d.offset.x, 0.0f);
        ASSERT_LT(d.offset.x, 1.0f);
    }
    // 10 s: wrapped round to about 0 (just under 1 counts as the same place).
    EXPECT_LT(std::min(d.offset.x, 1.0f - d.offset.x), 2e-3f);
    EXPECT_GT(highest, 0.98f);
    EXPECT_EQ(renderer->material->mainTextureOffset, d.offset);
    EXPECT_FLOAT_EQ(d.offset.y, 0.3f);
}

TEST_F(SceneryTest, NegativeDriftStaysBetweenMinusOneAndZero) {
    DomeTextureMovement& d = Make<DomeTextureMovement>([](DomeTextureMovement& x) { x.speed = -0.35f; });
    d.rend = Handle<MeshRenderer>(*renderer);
    for (int i = 0; i < 900; ++i) {
        StepFrames(1);
        ASSERT_LE(d.offset.x, 0.0f);
        ASSERT_GT(d.offset.x, -1.0f);
    }
}

TEST_F(SceneryTest, SlowedClockSlowsTheDrift) {
    DomeTextureMovement& d = Make<DomeTextureMovement>([](DomeTextureMovement&) {});
    engine.clock.timeScale = 0.01;
    StepSeconds(5.0);
    EXPECT_NEAR(d.offset.x, 0.005f, 1e-4f);
    engine.clock.timeScale = 1.0;
}

TEST_F(SceneryTest, SpinTurnsAboutTheObjectsOwnAxesAtItsRate) {
    struct Case {
        const char* name;
        float speed;
        bool x, y, z;
    };
    const Case cases[] = {{"no axis", 90.0f, false, false, false},
                          {"no speed", 0.0f, true, true, true},
                          {"up only", 90.0f, false, true, false},
                          {"all three", 45.0f, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRotation& r = Make<ObjectRotation>([&](ObjectRotation& o) {
            o.speed = c.speed;
            o.x = c.x;
            o.y = c.y;
            o.z = c.z;
        });
        GameObject& go = r.gameObject();
        // The turns of one frame, applied in the object's own frame in the order x, y, z.
        glm::quat expected = go.localRotation;
        const int frames = 60;
        const float a = glm::radians(c.speed / float(frames));
        for (int i = 0; i < frames; ++i) {
            if (c.x) expected = expected * glm::angleAxis(a, glm::vec3(1, 0, 0));
            if (c.y) expected = expected * glm::angleAxis(a, glm::vec3(0, 1, 0));
            if (c.z) expected = expected * glm::angleAxis(a, glm::vec3(0, 0, 1));
        }
        const glm::quat start = go.localRotation;
        StepFrames(frames);
        EXPECT_GT(std::abs(glm::dot(go.localRotation, expected)), 1.0f - 1e-5f);
        if (c.name == std::string("up only")) {
            // A quarter turn about its own up axis in one second: the up axis stays put
            // and the forward axis swings onto where the right axis was.
            EXPECT_LT(glm::length(go.Up() - start * glm::vec3(0, 1, 0)), 1e-4f);
            EXPECT_LT(glm::length(go.Forward() - start * glm::vec3(1, 0, 0)), 1e-3f);
        }
        if (c.speed == 0.0f || !(c.x || c.y || c.z)) {
            EXPECT_EQ(go.localRotation, start);
        }
    }
}

}  // namespace
}  // namespace hh
