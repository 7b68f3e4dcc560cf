// The town's water and map as drawn (Xvfb with Mesa; skipped without a display): the
// lake's surface moves from frame to frame, a camera under it sees the deep blue
// underwater view instead of the sky, and the large map shows the town with the route
// while nothing of the 3D scene is drawn. The frames are saved beside the test binary
// as world_*.png.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "game/scenes/world_models.h"
#include "game/state/game_manager.h"
#include "game/maps/large_map.h"
#include "game/world/under_water.h"
#include "pictures/game_picture_fixture.h"
#include "vehiclekit/follow_camera.h"

namespace hh {
namespace {

class WorldPictureTest : public GamePictureFixture {
protected:
    void SetUp() override {
        GamePictureFixture::SetUp();
        if (!window_) return;
        BootIntoGameplay();
        StepFrames(10);
        camera_ = engine_->Find("RigCamera");
    }
    // The camera held still at `at`, looking at `target`.
    void Look(glm::vec3 at, glm::vec3 target) {
        camera_->GetComponent<FollowCamera>()->SetEnabled(false);
        camera_->SetPositionAndRotation(at, glm::quatLookAtLH(glm::normalize(target - at), glm::vec3(0, 1, 0)));
    }
    // Mean colour of a rectangle of the picture, fractions of its size.
    static glm::dvec3 Mean(const PngImage& img, float x0, float y0, float x1, float y1) {
        glm::dvec3 sum(0.0);
        int n = 0;
        for (int y = int(y0 * img.height); y < int(y1 * img.height); y += 2)
            for (int x = int(x0 * img.width); x < int(x1 * img.width); x += 2, ++n)
                sum += glm::dvec3(img.At(x, y)[0], img.At(x, y)[1], img.At(x, y)[2]);
        return sum / double(std::max(n, 1));
    }
    static int Differing(const PngImage& a, const PngImage& b, float y0, float y1) {
        int n = 0;
        for (int y = int(y0 * a.height); y < int(y1 * a.height); ++y)
            for (int x = 0; x < a.width; ++x) {
                const uint8_t *p = a.At(x, y), *q = b.At(x, y);
                if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 12) ++n;
            }
        return n;
    }

    GameObject* camera_ = nullptr;
};

TEST_F(WorldPictureTest, LakeSurfaceMovesFromFrameToFrame) {
    ASSERT_TRUE(camera_);
    Look({292.0f, 7.0f, -95.0f}, {370.0f, -0.35f, -20.0f});
    StepFrames(3);
    const PngImage first = Capture("world_water_surface.png");
    StepFrames(20);
    const PngImage later = Capture("world_water_surface_later.png");
    // The lower middle is water: bluer than it is red.
    const glm::dvec3 water = Mean(first, 0.35f, 0.55f, 0.65f, 0.75f);
    EXPECT_GT(water.b, water.r + 30.0) << "water under the view";
    // The waves and the sliding texture change the water, not the sky above it.
    EXPECT_GT(Differing(first, later, 0.55f, 0.8f), first.width * 4);
    EXPECT_FALSE(camera_->FindChild("UnderwaterScenery")->ActiveSelf());
}

TEST_F(WorldPictureTest, UnderTheSurfaceTheViewTurnsDeepBlue) {
    ASSERT_TRUE(camera_);
    Look({380.0f, -1.6f, -60.0f}, {390.0f, -1.4f, 0.0f});
    StepFrames(3);
    const PngImage img = Capture("world_underwater.png");
    Camera* cam = camera_->GetComponent<Camera>();
    EXPECT_EQ(cam->clearMode, CameraClear::SolidColor);
    EXPECT_FLOAT_EQ(cam->farClip, 1000.0f);
    EXPECT_TRUE(camera_->FindChild("UnderwaterScenery")->ActiveSelf());
    // The top third, where the sky would be: blue-green water, no bright sky.
    const glm::dvec3 top = Mean(img, 0.3f, 0.2f, 0.7f, 0.35f);
    EXPECT_GT(top.b, top.r + 60.0);
    EXPECT_LT(top.r, 80.0);
    // Back up: the sky again.
    Look({380.0f, 4.0f, -60.0f}, {390.0f, 4.0f, 0.0f});
    StepFrames(2);
    EXPECT_EQ(cam->clearMode, CameraClear::Sky);
    EXPECT_FALSE(camera_->FindChild("UnderwaterScenery")->ActiveSelf());
}

TEST_F(WorldPictureTest, LargeMapShowsTheTownAndTheRouteInPlaceOfTheDriving) {
    GameObject* root = engine_->Find(LargeMap::kObjectName);
    ASSERT_TRUE(root);
    // The picture without the objective banner of the mission's first seconds.
    if (GameObject* banner = engine_->Find("ObjectiveDialog")) banner->SetActive(false);
    root->FindChild("MapButton")->GetComponent<Button>()->Click();
    StepFrames(2);
    const PngImage img = Capture("world_large_map.png");
    LargeMap* map = root->GetComponent<LargeMap>();
    ASSERT_TRUE(map->Route());
    // Route-yellow pixels along the route, water-blue ones over the lake, and the 3D
    // view gone: the bottom corners are the map's dark backdrop.
    int yellow = 0, blue = 0;
    for (int y = 0; y < img.height; y += 2)
        for (int x = 0; x < img.width; x += 2) {
            const uint8_t* p = img.At(x, y);
            if (p[0] > 230 && p[1] > 190 && p[2] < 80) ++yellow;
            if (p[2] > 200 && p[0] < 90 && p[1] > 100 && p[1] < 150) ++blue;
        }
    EXPECT_GT(yellow, 40);
    EXPECT_GT(blue, 2000);
    const glm::dvec3 corner = Mean(img, 0.0f, 0.97f, 0.08f, 1.0f);
    EXPECT_LT(corner.r + corner.g + corner.b, 70.0);
    root->FindChild("Close")->GetComponent<Button>()->Click();
    StepFrames(2);
    const PngImage back = Capture("world_after_map.png");
    const glm::dvec3 driving = Mean(back, 0.0f, 0.97f, 0.08f, 1.0f);
    EXPECT_GT(driving.r + driving.g + driving.b, 150.0) << "the town is drawn again";
}

}  // namespace
}  // namespace hh
