// The garage camera circling its target under the finger.

#include "game/menu/camera_orbit.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/input/headless_input.h"
#include "tests/core/engine_fixture.h"

namespace hh {
namespace {

using test::kFrame;

// A camera placed on its orbit at yaw 30, pitch 10 around a target 2 m up.
class CameraOrbitTest : public test::SceneWithClock {
protected:
    CameraOrbitTest() : input(engine.AddSystem<HeadlessInput>()) {
        DebugLog::SetEcho(false);
        engine.RegisterScene("Garage", [this](Scene& s) {
            GameObject& target = s.CreateObject("Target");
            target.localPosition = glm::vec3(3.0f, 2.0f, -1.0f);
            GameObject& cam = s.CreateObject("Camera");
            cam.localRotation = CameraOrbit::OrbitRotation(30.0f, 10.0f);
            cam.localPosition = CameraOrbit::OrbitPosition(cam.localRotation, target.localPosition, 12.0f, 1.0f, -0.5f);
            orbit = &cam.AddComponent<CameraOrbit>([&](CameraOrbit& o) { o.target = Handle<GameObject>(target); });
        });
        engine.LoadScene("Garage");
        StepFrames(1);
    }

    GameObject& cam() { return orbit->gameObject(); }
    glm::vec3 TargetPos() { return orbit->target->Position(); }
    // One frame in which finger `index` moves by `delta` pixels.
    void Drag(int index, glm::vec2 delta) {
        at[index] += delta;
        input.MoveFinger(index, at[index]);
        StepFrames(1);
    }
    void Down(int index) {
        at[index] = glm::vec2(400.0f + 100.0f * index, 300.0f);
        input.FingerDown(index, at[index]);
        StepFrames(1);
    }
    void Up(int index) {
        input.FingerUp(index, at[index]);
        StepFrames(1);
    }
    // The camera stands where the orbit formula puts it for its angles, looking along it.
    void ExpectOnOrbit() {
        const glm::quat r = CameraOrbit::OrbitRotation(orbit->X(), orbit->Y());
        EXPECT_TRUE(glm::all(glm::epsilonEqual(cam().Position(),
                                               CameraOrbit::OrbitPosition(r, TargetPos(), 12.0f, 1.0f, -0.5f), 1e-3f)));
        EXPECT_NEAR(std::abs(glm::dot(cam().Rotation(), r)), 1.0f, 1e-5f);
    }

    HeadlessInput& input;
    CameraOrbit* orbit = nullptr;
    glm::vec2 at[3]{};
};

TEST_F(CameraOrbitTest, StaysWherePlacedWithoutADragOrWithoutATarget) {
    const glm::vec3 pos = cam().Position();
    const glm::quat rot = cam().Rotation();
    StepFrames(10);
    EXPECT_EQ(cam().Position(), pos);

    orbit->target.reset();
    Down(0);
    Drag(0, {50.0f, 20.0f});
    EXPECT_EQ(cam().Position(), pos);
    EXPECT_EQ(cam().Rotation(), rot);
}

TEST_F(CameraOrbitTest, FirstDragContinuesFromThePlacedView) {
    Down(0);
    Drag(0, {6.0f, -3.0f});  // 6 px right, 3 px down in one frame of 1/60 s
    EXPECT_NEAR(orbit->X(), 30.0f + 6.0f * kFrame * 10.0f, 1e-3f);
    EXPECT_NEAR(orbit->Y(), 10.0f + 3.0f * kFrame * 10.0f, 1e-3f);
    ExpectOnOrbit();
}

TEST_F(CameraOrbitTest, VerticalAngleStopsAtItsLimitsHorizontalNever) {
    Down(0);
    for (int i = 0; i < 20; ++i) Drag(0, {0.0f, -300.0f});  // down: the camera rises
    EXPECT_FLOAT_EQ(orbit->Y(), 80.0f);
    ExpectOnOrbit();
    for (int i = 0; i < 20; ++i) Drag(0, {0.0f, 300.0f});
    EXPECT_FLOAT_EQ(orbit->Y(), -20.0f);
    ExpectOnOrbit();

    for (int i = 0; i < 30; ++i) Drag(0, {600.0f, 0.0f});  // 100 degrees a frame
    EXPECT_NEAR(orbit->X(), 30.0f + 3000.0f, 0.1f);
    ExpectOnOrbit();
}

TEST_F(CameraOrbitTest, TheLastFingerDownDrivesAndItsLiftEndsTheDrag) {
    Down(1);
    Down(2);
    const float x0 = orbit->X();
    Drag(1, {120.0f, 0.0f});
    EXPECT_FLOAT_EQ(orbit->X(), x0);
    Drag(2, {120.0f, 0.0f});
    const float x1 = orbit->X();
    EXPECT_GT(x1, x0);

    Up(1);  // not the driving finger: changes nothing
    Drag(2, {120.0f, 0.0f});
    const float x2 = orbit->X();
    EXPECT_GT(x2, x1);

    Up(2);
    const glm::vec3 pos = cam().Position();
    Down(1);
    Down(2);
    Up(2);
    Drag(1, {120.0f, 0.0f});  // finger 1 is still down, but the drag ended with finger 2
    EXPECT_EQ(cam().Position(), pos);
    EXPECT_FALSE(orbit->IsDragging());
}

TEST_F(CameraOrbitTest, DisablingStopsTheOrbitAtOnce) {
    Down(0);
    orbit->SetEnabled(false);
    const glm::vec3 pos = cam().Position();
    Drag(0, {200.0f, 40.0f});
    EXPECT_EQ(cam().Position(), pos);
}

// Hidden and shown again, the camera keeps its dragging finger while that finger is
// still down; a finger lifted meanwhile, or a new touch that took its number while the
// camera was hidden, drives nothing.
TEST_F(CameraOrbitTest, ShownAgainItFollowsTheFingerStillDownButNoFingerThatLeft) {
    Down(1);
    orbit->SetEnabled(false);
    Drag(1, {50.0f, 0.0f});
    orbit->SetEnabled(true);
    const float x0 = orbit->X();
    Drag(1, {120.0f, 0.0f});
    EXPECT_GT(orbit->X(), x0);

    orbit->SetEnabled(false);
    Up(1);
    at[1] = glm::vec2(900.0f, 100.0f);  // a new touch under the same number, unheard
    input.FingerDown(1, at[1]);
    StepFrames(1);
    orbit->SetEnabled(true);
    const glm::vec3 pos = cam().Position();
    Drag(1, {200.0f, 40.0f});
    EXPECT_EQ(cam().Position(), pos);
    EXPECT_FALSE(orbit->IsDragging());

    Down(2);  // a touch heard takes over as always
    Drag(2, {200.0f, 40.0f});
    EXPECT_NE(cam().Position(), pos);
}

TEST(CameraOrbitClampAngle, WrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    for (const Case& c : {Case{-370.0f, -400.0f, 400.0f, -10.0f}, Case{370.0f, -400.0f, 400.0f, 10.0f},
                          Case{-800.0f, -900.0f, 900.0f, -440.0f}, Case{90.0f, -20.0f, 80.0f, 80.0f},
                          Case{-30.0f, -20.0f, 80.0f, -20.0f}, Case{45.0f, -20.0f, 80.0f, 45.0f},
                          Case{360.0f, -400.0f, 400.0f, 360.0f}}) {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(CameraOrbit::ClampAngle(c.angle, c.min, c.max), c.expected);
    }
}

}  // namespace
}  // namespace hh
