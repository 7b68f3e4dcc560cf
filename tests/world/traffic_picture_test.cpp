// A signalled junction of the town as drawn (Xvfb with Mesa; skipped without a display):
// cars wait at red on the east-west road while people cross it beside the north-south
// green. Saved beside the test binary as traffic_junction.png.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/ui/canvas.h"
#include "game/state/game_manager.h"
#include "game/world/traffic_car.h"
#include "game/world/traffic_lanes.h"
#include "game/world/traffic_pedestrian.h"
#include "game/world/traffic_spawner.h"
#include "pictures/game_picture_fixture.h"
#include "vehiclekit/follow_camera.h"

namespace hh {
namespace {

class TrafficPictureTest : public GamePictureFixture {
protected:
    void SetUp() override {
        GamePictureFixture::SetUp();
        if (!window_) return;
        BootIntoGameplay();
        StepFrames(1);
    }
};

TEST_F(TrafficPictureTest, CarsWaitAtRedWhilePeopleCrossBesideTheGreen) {
    constexpr int kCentre = 12;  // the middle of the town, (0, 0)
    TrafficSpawner* traffic = engine_->FindObjectOfType<TrafficSpawner>();
    ASSERT_NE(traffic, nullptr);
    const auto& net = traffic::TownLanes();
    // Queues arriving from the west and the east, red for the first 12 s.
    std::vector<TrafficCar*> waiting;
    for (int from : {11, 13})
        for (int k = 0; k < 2; ++k) {
            const int lane = net.LaneBetween(from, kCentre);
            waiting.push_back(traffic->SpawnCar(lane, net.segments[size_t(lane)].length - 12.0f - 7.0f * float(k), k + (from == 11 ? 0 : 2)));
        }
    // People on the crossings over the east and west roads.
    std::vector<TrafficPedestrian*> crossing;
    for (int ci : net.junctions[kCentre].crossings) {
        const auto& c = net.crossings[size_t(ci)];
        if (c.roadAxis == signal_plan::Axis::EastWest && (c.leg == 13 || c.leg == 11))
            crossing.push_back(traffic->SpawnCrossing(ci, c.leg == 13 ? 4.0f : 9.0f, c.leg == 13 ? 0 : 1,
                                                      c.leg == 13 ? 1 : 4));
    }
    StepFrames(6 * 60);
    for (TrafficCar* c : waiting) {
        ASSERT_NE(c, nullptr);
        EXPECT_LT(c->Speed(), 0.5f);
        EXPECT_EQ(c->Junction(), -1);  // held at the line
    }
    for (TrafficPedestrian* p : crossing) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->CurrentState(), TrafficPedestrian::State::Crossing);
    }

    GameObject* cam = engine_->Find("RigCamera");
    cam->GetComponent<FollowCamera>()->SetEnabled(false);
    const glm::vec3 at{-21.0f, 9.5f, -25.0f}, target{3.0f, 0.0f, 3.0f};
    cam->SetPositionAndRotation(at, glm::quatLookAtLH(glm::normalize(target - at), glm::vec3(0, 1, 0)));
    engine_->clock.timeScale = 1e-6;  // hold the moment
    for (Canvas* c : engine_->ActiveScene().FindObjectsOfType<Canvas>()) c->gameObject().SetActive(false);  // the town alone
    StepFrames(3);
    const PngImage img = Capture("traffic_junction.png");
    // Lit red and green lamps are on show: bright, saturated pixels of both colours.
    int red = 0, green = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.At(x, y);
            red += p[0] > 200 && p[1] < 90 && p[2] < 90;
            green += p[1] > 200 && p[0] < 120 && p[2] < 160;
        }
    EXPECT_GT(red, 10);
    EXPECT_GT(green, 10);
}

}  // namespace
}  // namespace hh
