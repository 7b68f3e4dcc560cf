#include "vehiclekit/follow_camera.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "vehiclekit/vehicle_kit_hooks.h"
#include "tests/core/engine_fixture.h"

namespace hh {
namespace {

// A truck with a wheel camera anchor (whose first child is the view used with a trailer
// hitched), and a follow camera on it. The hitch state is the test's own flag.
class FollowCameraTest : public test::SceneWithClock {
protected:
    FollowCameraTest() {
        VehicleKitHooks::Of(engine).isTrailerAttached = [this] { return hitched; };
        Scene& scene = engine.ActiveScene();
        truck = &scene.CreateObject("Truck");
        truck->localPosition = {10.0f, 0.0f, 20.0f};
        anchor = &truck->CreateChild("WheelCamera");
        anchor->localPosition = {1.4f, 0.6f, 2.5f};
        anchorChild = &anchor->CreateChild("TrailerView");
        anchorChild->localPosition = {0.5f, 2.0f, -2.0f};
        camera = &scene.CreateObject("Main Camera").AddComponent<FollowCamera>([](FollowCamera& c) {
            c.defaultDistance = 7.0f;
            c.defaultHeight = 3.0f;
        });
        camera->SetTarget(truck);
        StepFrames(1);
    }

    glm::vec3 CameraPosition() const { return camera->gameObject().Position(); }

    bool hitched = false;
    GameObject* truck = nullptr;
    GameObject* anchor = nullptr;
    GameObject* anchorChild = nullptr;
    FollowCamera* camera = nullptr;
};

TEST_F(FollowCameraTest, StartsThirdPersonAtTheDefaults) {
    EXPECT_EQ(camera->Mode(), CameraMode::ThirdPerson);
    EXPECT_FLOAT_EQ(camera->distance, 7.0f);
    EXPECT_FLOAT_EQ(camera->height, 3.0f);
}

TEST_F(FollowCameraTest, CameraChangeCyclesTheFourViews) {
    std::vector<CameraMode> seen;
    for (int i = 0; i < 4; ++i) {
        camera->CycleMode();
        seen.push_back(camera->Mode());
    }
    EXPECT_EQ(seen, (std::vector<CameraMode>{CameraMode::Hood, CameraMode::Wheel, CameraMode::Fixed,
                                             CameraMode::ThirdPerson}));
}

// The third-person rule holds whichever way the view is reached: the hitch's own
// adjustment, or the player switching views.
TEST_F(FollowCameraTest, ThirdPersonPullsBackWithATrailerAndReturnsToTheDefaults) {
    struct Case {
        const char* path;
        void (*enter)(FollowCamera&);
    };
    const Case paths[] = {
        {"AdjustCameraForTrailer", [](FollowCamera& c) { c.AdjustCameraForTrailer(); }},
        {"SetMode", [](FollowCamera& c) { c.SetMode(CameraMode::Hood); c.SetMode(CameraMode::ThirdPerson); }},
        {"CycleMode", [](FollowCamera& c) { for (int i = 0; i < 4; ++i) c.CycleMode(); }},
    };
    for (const Case& c : paths) {
        SCOPED_TRACE(c.path);
        hitched = true;
        c.enter(*camera);
        EXPECT_FLOAT_EQ(camera->distance, 13.0f);
        EXPECT_FLOAT_EQ(camera->height, 5.0f);

        hitched = false;
        c.enter(*camera);
        EXPECT_FLOAT_EQ(camera->distance, 7.0f);
        EXPECT_FLOAT_EQ(camera->height, 3.0f);
    }
}

TEST_F(FollowCameraTest, WheelViewSitsAtTheAnchorOrItsFirstChildWithATrailer) {
    struct Case {
        const char* path;
        bool hitched;
        void (*enter)(FollowCamera&);
    };
    const auto adjust = [](FollowCamera& c) { c.SetMode(CameraMode::Wheel); c.AdjustCameraForTrailer(); };
    const auto cycle = [](FollowCamera& c) { c.SetMode(CameraMode::Hood); c.CycleMode(); };
    const Case cases[] = {
        {"AdjustCameraForTrailer, hitched", true, adjust},
        {"AdjustCameraForTrailer, not hitched", false, adjust},
        {"CycleMode, hitched", true, cycle},
        {"CycleMode, not hitched", false, cycle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Enter the wheel view in the other state first, so the rule has to move it.
        hitched = !c.hitched;
        camera->SetMode(CameraMode::Wheel);
        hitched = c.hitched;
        c.enter(*camera);
        const GameObject* expected = c.hitched ? anchorChild : anchor;
        EXPECT_EQ(camera->WheelViewPoint(), expected);
        const glm::vec3 at = expected->Position();
        for (int frame = 0; frame < 2; ++frame) {  // at once, and still there a frame later
            EXPECT_NEAR(glm::distance(CameraPosition(), at), 0.0f, 1e-4f);
            StepFrames(1);
        }
    }
}

TEST_F(FollowCameraTest, WheelViewRuleFollowsAHitchWhileInTheView) {
    camera->SetMode(CameraMode::Wheel);
    hitched = true;
    camera->AdjustCameraForTrailer();
    StepFrames(1);
    EXPECT_NEAR(glm::distance(CameraPosition(), anchorChild->Position()), 0.0f, 1e-4f);

    hitched = false;
    camera->AdjustCameraForTrailer();
    StepFrames(1);
    EXPECT_NEAR(glm::distance(CameraPosition(), anchor->Position()), 0.0f, 1e-4f);
}

TEST_F(FollowCameraTest, HoodAndFixedViewsIgnoreTheTrailerAdjustment) {
    for (CameraMode mode : {CameraMode::Hood, CameraMode::Fixed}) {
        camera->SetMode(mode);
        StepFrames(1);
        const glm::vec3 before = CameraPosition();
        hitched = !hitched;
        camera->AdjustCameraForTrailer();
        StepFrames(1);
        EXPECT_FLOAT_EQ(camera->distance, 7.0f);
        EXPECT_NEAR(glm::distance(CameraPosition(), before), 0.0f, 1e-4f);
    }
}

TEST_F(FollowCameraTest, AnchorOutsideTheTruckIsCarriedByIt) {
    GameObject& sceneAnchor = engine.ActiveScene().CreateObject("WheelAnchor");
    sceneAnchor.localPosition = {-1.0f, 0.8f, 3.0f};  // meant relative to the vehicle
    GameObject& otherTruck = engine.ActiveScene().CreateObject("Truck2");
    otherTruck.localPosition = {-50.0f, 0.0f, 5.0f};
    camera->wheelCamera = Handle<GameObject>(sceneAnchor);
    camera->SetTarget(&otherTruck);
    camera->SetMode(CameraMode::Wheel);
    StepFrames(1);
    EXPECT_EQ(sceneAnchor.Parent(), &otherTruck);
    EXPECT_NEAR(glm::distance(CameraPosition(), glm::vec3(-51.0f, 0.8f, 8.0f)), 0.0f, 1e-4f);
}

TEST_F(FollowCameraTest, VehicleWithoutAnAnchorGetsOneBesideItsFrontWheel) {
    GameObject& bare = engine.ActiveScene().CreateObject("Truck2");
    bare.localPosition = {5.0f, 0.0f, 5.0f};
    camera->wheelCamera.reset();
    camera->SetTarget(&bare);
    for (bool trailer : {false, true}) {
        hitched = trailer;
        camera->SetMode(CameraMode::Wheel);
        StepFrames(1);
        const glm::vec3 expected = glm::vec3(5, 0, 5) + camera->wheelOffset + (trailer ? camera->wheelTrailerOffset : glm::vec3(0));
        EXPECT_NEAR(glm::distance(CameraPosition(), expected), 0.0f, 1e-4f) << (trailer ? "hitched" : "solo");
    }
}

// Drives the truck along +z at `speed` m/s (negative: reversing) for `seconds`.
void Drive(Engine& engine, GameObject& truck, float speed, double seconds) {
    for (double t = 0.0; t < seconds; t += test::kFrame) {
        truck.localPosition.z += speed * float(test::kFrame);
        engine.Step(test::kFrame);
    }
}

TEST_F(FollowCameraTest, ThirdPersonStaysBehindAndLooksAheadOfAMovingRig) {
    Drive(engine, *truck, 10.0f, 4.0);
    const glm::vec3 cam = CameraPosition();
    const glm::vec3 rig = truck->Position();
    EXPECT_NEAR(rig.z - cam.z, 7.0f, 0.3f);        // behind, at the follow distance
    EXPECT_NEAR(cam.y - rig.y, 3.0f, 0.3f);        // at the follow height
    EXPECT_NEAR(cam.x, rig.x, 0.01f);
    const glm::vec3 view = camera->gameObject().Forward();
    EXPECT_GT(view.z, 0.9f);  // looking the way the rig drives
    // Aiming ahead of the rig: the line of sight passes its origin above the cab.
    const float t = (rig.z - cam.z) / view.z;
    EXPECT_GT((cam + view * t).y, rig.y + 1.5f);
}

// Backing without a trailer: the view moves above the cab's back and looks back along
// the truck, where the fifth wheel and a trailer's kingpin are; forwards gives the
// usual view back. The player can ask for it too, standing still.
TEST_F(FollowCameraTest, ReversingBringsTheHitchViewAndDrivingOnGivesItBack) {
    auto* cam = &camera->gameObject().AddComponent<Camera>();
    Drive(engine, *truck, 5.0f, 3.0);
    EXPECT_FALSE(camera->InHitchView());
    const float forwardHeight = CameraPosition().y - truck->Position().y;
    Drive(engine, *truck, -2.0f, 3.0);
    EXPECT_TRUE(camera->InHitchView());
    const glm::vec3 offset = truck->InverseTransformPoint(CameraPosition());
    EXPECT_NEAR(offset.x, 0.0f, 0.1f);
    EXPECT_NEAR(offset.y, camera->hitchViewOffset.y, 0.3f);
    EXPECT_NEAR(offset.z, camera->hitchViewOffset.z, 0.6f);
    EXPECT_LT(glm::dot(camera->gameObject().Forward(), truck->Forward()), -0.6f);  // looking back
    EXPECT_LT(camera->gameObject().Forward().y, -0.3f);                            // and down
    // Shown mirrored, as a reversing camera: the screen's left is the truck's left.
    EXPECT_TRUE(cam->mirrored);

    Drive(engine, *truck, 0.0f, 2.0);  // stopped: the view stays
    EXPECT_TRUE(camera->InHitchView());
    Drive(engine, *truck, 5.0f, 4.0);
    EXPECT_FALSE(camera->InHitchView());
    EXPECT_NEAR(CameraPosition().y - truck->Position().y, forwardHeight, 0.3f);
    EXPECT_LT(truck->InverseTransformPoint(CameraPosition()).z, -5.0f);
    EXPECT_FALSE(cam->mirrored);

    camera->ToggleLookBack();
    Drive(engine, *truck, 0.0f, 3.0);
    EXPECT_TRUE(camera->InHitchView());
    camera->ToggleLookBack();
    Drive(engine, *truck, 0.0f, 3.0);
    EXPECT_FALSE(camera->InHitchView());
}

// The hood view looks ahead from the cab; backing for half a second it turns into the
// rear view (the hitch view's stand and aim, mirrored), and driving on turns it forwards.
TEST_F(FollowCameraTest, HoodViewLooksBackOnceTheTruckBacksAndForwardAgainDrivingOn) {
    auto* cam = &camera->gameObject().AddComponent<Camera>();
    camera->SetMode(CameraMode::Hood);
    struct Step {
        const char* name;
        float speed;     // m/s along the truck
        double seconds;
        bool lookingBack;
    };
    const Step steps[] = {
        {"driving on", 5.0f, 2.0, false},
        {"stopped", 0.0f, 1.0, false},
        {"backing for under the delay", -2.0f, 0.3, false},
        {"backing on", -2.0f, 3.0, true},
        {"stopped after backing", 0.0f, 1.0, true},
        {"driving on again", 5.0f, 3.0, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Drive(engine, *truck, step.speed, step.seconds);
        EXPECT_EQ(camera->InHitchView(), step.lookingBack);
        EXPECT_EQ(cam->mirrored, step.lookingBack);
        const float along = glm::dot(camera->gameObject().Forward(), truck->Forward());
        if (step.lookingBack) {
            EXPECT_LT(along, -0.6f);
            const glm::vec3 offset = truck->InverseTransformPoint(CameraPosition());
            EXPECT_NEAR(offset.y, camera->hitchViewOffset.y, 0.3f);
            EXPECT_NEAR(offset.z, camera->hitchViewOffset.z, 0.6f);
        } else {
            EXPECT_GT(along, 0.9f);
            EXPECT_NEAR(glm::distance(CameraPosition(), truck->Position() + camera->hoodOffset), 0.0f, 0.05f);
        }
    }
    EXPECT_EQ(camera->Mode(), CameraMode::Hood);
}

TEST_F(FollowCameraTest, ThirdPersonSwingsRoundBehindATurnedRig) {
    truck->localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // facing +x
    StepFrames(300);
    const glm::vec3 offset = CameraPosition() - truck->Position();
    EXPECT_NEAR(offset.x, -7.0f, 0.1f);
    EXPECT_NEAR(offset.z, 0.0f, 0.1f);
}

}  // namespace
}  // namespace hh
