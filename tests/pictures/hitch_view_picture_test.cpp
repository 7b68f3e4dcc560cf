// The hitch view as drawn: backing towards a trailer, the player sees the truck's rear
// and the red beacon over the trailer's kingpin in the same frame.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/game_handler.h"
#include "engine/ui/text_mesh.h"
#include "game/gameplay/mission_handler.h"
#include "game/gameplay/parking_point.h"
#include "game/scenes/rig_models.h"
#include "game/state/game_manager.h"
#include "pictures/game_picture_fixture.h"
#include "vehiclekit/follow_camera.h"
#include "vehiclekit/vehicle_controller.h"
#include "vehiclekit/vehicle_controls.h"

namespace hh {
namespace {

class HitchViewPicture : public GamePictureFixture {
protected:
    void SetUp() override {
        GamePictureFixture::SetUp();
        if (!window_) return;
        BootIntoGameplay();
    }
    // Puts `truck` at rest facing `trailer`'s way with its fifth wheel `gap` metres in
    // front of the kingpin; returns where the kingpin is.
    static glm::vec3 PutTruckAhead(GameObject& truck, const GameObject& trailer, float gap) {
        const glm::quat rot = trailer.Rotation();
        const glm::vec3 kingpin = trailer.FindChild("HitchPoint")->Position();
        glm::vec3 at = kingpin + rot * glm::vec3(0.0f, 0.0f, gap) - rot * kTruckFifthWheel;
        at.y = 0.05f;
        truck.SetPositionAndRotation(at, rot);
        truck.GetComponent<RigidBody>()->SetVelocity(glm::vec3(0.0f));
        return kingpin;
    }
    // Where a world point lands on the picture (pixels, y down); z > 1 behind the view.
    glm::vec3 Project(const glm::vec3& world, int w, int h) const {
        const Camera& c = *engine_->FindObjectOfType<FollowCamera>()->gameObject().GetComponent<Camera>();
        const GameObject& go = c.gameObject();
        const glm::vec3 local = glm::inverse(go.Rotation()) * (world - go.Position());  // +z ahead
        const float t = std::tan(glm::radians(c.fieldOfView) * 0.5f);
        const float aspect = float(w) / float(h);
        const float x = local.x / (local.z * t * aspect), y = local.y / (local.z * t);
        return {(0.5f + 0.5f * x) * float(w), (0.5f - 0.5f * y) * float(h), local.z};
    }
};

TEST_F(HitchViewPicture, ReversingTowardsATrailerShowsTheKingpinBeaconAndTheTrucksRear) {
    StepSeconds(1.0);
    GameHandler& handler = *engine_->FindObjectOfType<GameHandler>();
    GameObject& truck = *handler.selectedTruck;
    GameObject& trailer = *handler.missionHandler->trailers[0];
    // Backing on for a couple of metres from 10 m in front of the kingpin.
    const glm::vec3 kingpin = PutTruckAhead(truck, trailer, 10.0f);
    StepSeconds(0.5);
    VehicleControls& controls = *engine_->FindObjectOfType<VehicleControls>();
    controls.Press(VehicleControl::Brake);
    float gap = 1e9f;
    for (int i = 0; i < 600 && gap > 8.0f; ++i) {
        engine_->Step(1.0 / 60.0);
        gap = glm::distance(truck.FindChild("Connector")->Position(), kingpin);
    }
    ASSERT_LE(gap, 8.0f) << "the truck did not back on";
    ASSERT_GT(gap, 7.0f);
    StepSeconds(0.6);  // still backing: the view has glided in
    ASSERT_TRUE(engine_->FindObjectOfType<FollowCamera>()->InHitchView());
    PngImage img;
    StepFrames(2);
    img = Capture("picture_hitch_view.png");
    controls.Release(VehicleControl::Brake);

    const int w = img.width, h = img.height;
    const glm::vec3 pin = Project(trailer.FindChild("HitchPoint")->Position(), w, h);
    const glm::vec3 fifth = Project(truck.FindChild("Connector")->Position(), w, h);
    const glm::vec3 tail = Project(truck.TransformPoint({0.0f, 1.0f, kTruckRearAxleZ - 1.1f}), w, h);
    for (const auto& [what, p] : {std::pair{"kingpin", pin}, std::pair{"fifth wheel", fifth}, std::pair{"tail", tail}}) {
        SCOPED_TRACE(what);
        EXPECT_GT(p.z, 0.0f);
        EXPECT_GT(p.x, 0.05f * w);
        EXPECT_LT(p.x, 0.95f * w);
        EXPECT_GT(p.y, 0.05f * h);
        EXPECT_LT(p.y, 0.80f * h) << "down behind the driving read-outs";
    }
    // The beacon is drawn: red light above the kingpin, up the picture from it.
    int red = 0;
    for (int y = std::max(0, int(pin.y) - 160); y < std::min(h, int(pin.y) + 10); ++y)
        for (int x = std::max(0, int(pin.x) - 20); x < std::min(w, int(pin.x) + 20); ++x) {
            const uint8_t* p = img.At(x, y);
            if (p[0] > 150 && p[1] < 90 && p[2] < 90) ++red;
        }
    EXPECT_GT(red, 150) << "no beacon over the kingpin";

    // The countdown and the goal have moved aside to the top's sides: nothing of theirs
    // stands over the middle of the screen, where the beacon rises above the trailer.
    const Canvas* canvas = engine_->Find("MissionTimePlate")->GetComponentInParent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    const glm::vec2 size = canvas->CanvasSize(glm::vec2(w, h));
    const float k = float(w) / size.x;
    for (const char* box : {"MissionTimePlate", "Goal"}) {
        SCOPED_TRACE(box);
        const UiRect r = engine_->Find(box)->GetComponent<RectTransform>()->WorldRect(size);
        EXPECT_TRUE(r.max.x * k < 0.5f * w - 0.12f * w || r.min.x * k > 0.5f * w + 0.12f * w)
            << "over the middle: " << r.min.x * k << " .. " << r.max.x * k;
        EXPECT_TRUE(r.max.x * k < pin.x - 30.0f || r.min.x * k > pin.x + 30.0f) << "over the beacon";
    }
    // The beacon's light shows at full strength up to the top of the screen.
    int redTop = 0;
    for (int y = 0; y < int(0.15f * h); ++y)
        for (int x = std::max(0, int(pin.x) - 20); x < std::min(w, int(pin.x) + 20); ++x) {
            const uint8_t* p = img.At(x, y);
            if (p[0] > 200 && p[1] < 60 && p[2] < 60) ++redTop;
        }
    EXPECT_GT(redTop, 100) << "the beacon's top is covered";

    // Driving on, they come back to their places at full size.
    controls.Press(VehicleControl::Accelerator);
    StepSeconds(1.5);
    controls.Release(VehicleControl::Accelerator);
    for (const char* box : {"MissionTimePlate", "Goal"}) {
        SCOPED_TRACE(box);
        EXPECT_NEAR(engine_->Find(box)->localScale.x, 1.0f, 1e-3f);
        const UiRect r = engine_->Find(box)->GetComponent<RectTransform>()->WorldRect(size);
        EXPECT_LT(std::abs(r.Center().x - 0.5f * size.x), 260.0f) << "back at the top's middle";
    }
}

// A real tow: backed onto the trailer by the physics, the "Trailer hitched" banner
// shows, and driving on the trailer follows behind the truck in the picture.
TEST_F(HitchViewPicture, AHitchedTrailerIsTowedBehindTheTruckInView) {
    StepSeconds(1.0);
    GameHandler& handler = *engine_->FindObjectOfType<GameHandler>();
    GameObject& truck = *handler.selectedTruck;
    GameObject& trailer = *handler.missionHandler->trailers[0];
    PutTruckAhead(truck, trailer, 0.4f);
    StepSeconds(0.8);
    ASSERT_TRUE(GameManager::Instance().isTrailerAttach) << "the connector did not catch the kingpin";
    Capture("picture_hitched.png");

    VehicleControls& controls = *engine_->FindObjectOfType<VehicleControls>();
    controls.Press(VehicleControl::Accelerator);
    StepSeconds(5.0);
    controls.Release(VehicleControl::Accelerator);
    StepFrames(2);
    const PngImage img = Capture("picture_tow.png");
    const auto* controller = truck.GetComponent<VehicleController>();
    EXPECT_GT(controller->SpeedKmh(), 10.0f);
    EXPECT_LT(glm::distance(trailer.Position(), truck.FindChild("Connector")->Position()), 0.05f) << "came apart";
    const glm::vec3 middle = Project(trailer.TransformPoint({0.0f, 1.0f, -0.5f * kTrailerLength}), img.width, img.height);
    const glm::vec3 cab = Project(truck.TransformPoint({0.0f, 2.0f, 2.0f}), img.width, img.height);
    for (const auto& [what, p] : {std::pair{"trailer", middle}, std::pair{"cab", cab}}) {
        SCOPED_TRACE(what);
        EXPECT_GT(p.z, 0.0f);
        EXPECT_GT(p.x, 0.1f * img.width);
        EXPECT_LT(p.x, 0.9f * img.width);
        EXPECT_GT(p.y, 0.1f * img.height);
        EXPECT_LT(p.y, 0.9f * img.height);
    }
}

// A trailer left standing on the delivery bay: the bay counts the seconds down over it,
// 3, 2, 1, where the driver behind it sees them.
TEST_F(HitchViewPicture, TheBayCountsDownOverATrailerStandingOnIt) {
    StepSeconds(1.0);
    GameHandler& handler = *engine_->FindObjectOfType<GameHandler>();
    GameObject& truck = *handler.selectedTruck;
    GameObject& trailer = *handler.missionHandler->trailers[0];
    GameObject& zone = *engine_->Find(ParkingPoint::kObjectName);
    const glm::quat along = zone.Rotation();
    // The truck pulled up behind the bay, looking along it, the camera settled behind it
    // and the objective banner of the mission's start gone.
    glm::vec3 at = zone.Position() + along * glm::vec3(0.0f, 0.0f, -22.0f);
    at.y = 0.05f;
    truck.SetPositionAndRotation(at, along);
    truck.GetComponent<RigidBody>()->SetVelocity(glm::vec3(0.0f));
    StepSeconds(6.5);
    trailer.SetPositionAndRotation(zone.Position() + along * glm::vec3(0.0f, kTrailerHitchHeight + 0.1f, 4.0f), along);
    StepSeconds(0.3);
    GameObject* label = zone.FindChild("Countdown");
    ASSERT_NE(label, nullptr);
    for (const char* shows : {"3", "2", "1"}) {
        SCOPED_TRACE(shows);
        ASSERT_TRUE(label->ActiveInHierarchy());
        EXPECT_EQ(label->GetComponent<TextMesh>()->text, shows);
        const PngImage img = Capture(std::string("picture_bay_count_") + shows + ".png");
        const glm::vec3 p = Project(label->Position(), img.width, img.height);
        EXPECT_GT(p.z, 0.0f) << "behind the camera";
        EXPECT_GT(p.x, 0.2f * img.width);
        EXPECT_LT(p.x, 0.8f * img.width);
        EXPECT_GT(p.y, 0.05f * img.height);
        EXPECT_LT(p.y, 0.7f * img.height);
        StepSeconds(1.0);
    }
}

}  // namespace
}  // namespace hh
