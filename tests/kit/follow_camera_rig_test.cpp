#include <gtest/gtest.h>

#include "tests/physics_quality/rig_scene.h"
#include "vehiclekit/follow_camera.h"

namespace hh::test {
namespace {

// A real truck with a real trailer hitched at an angle, as after a turn.
class FollowCameraRigTest : public RigScene {
protected:
    FollowCameraRigTest() {
        Ground();
        truck = &Spawn(TruckTemplatePaths()[0], {0.0f, 0.6f, 0.0f});
        camera = &scene().CreateObject("Main Camera").AddComponent<FollowCamera>();
        camera->SetTarget(truck);
    }
    // The camera's position across the truck (+ towards the truck's +x).
    float CameraAcross() const { return truck->InverseTransformPoint(camera->gameObject().Position()).x; }

    GameObject* truck = nullptr;
    FollowCamera* camera = nullptr;
};

TEST_F(FollowCameraRigTest, ViewSwingsOutTowardsATrailerAtAnAngle) {
    for (float yaw : {0.0f, 30.0f, -30.0f}) {
        SCOPED_TRACE(yaw);
        GameObject& trailer = TrailerBehind(*truck, TrailerTemplatePaths()[0], {}, yaw);
        StepSeconds(0.5);
        Hitch(*truck, trailer);
        Controller(*truck).input.handbrake = true;
        StepSeconds(3.0);
        const float tail = TrailerTailX(trailer, *truck);
        if (yaw == 0.0f) {
            EXPECT_NEAR(CameraAcross(), 0.0f, 0.3f);
        } else {
            EXPECT_GT(std::abs(tail), 3.0f);  // the trailer really stands at an angle
            EXPECT_GT(CameraAcross() * tail, 0.0f) << "camera on the tail's side";
            EXPECT_GT(std::abs(CameraAcross()), 1.0f);
        }
        Detach(trailer);
        engine.Destroy(trailer);
        StepSeconds(3.0);
        EXPECT_NEAR(CameraAcross(), 0.0f, 0.3f) << "back behind the lone truck";
    }
}

}  // namespace
}  // namespace hh::test
