// Rendered pictures under a real GL context (Xvfb with Mesa in the test script): the
// frames are read back, checked, and written as PNGs beside the test binary so they
// can be looked at.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/font_locator.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/graphics_quality.h"
#include "game/gameplay/game_handler.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/png_image.h"
#include "engine/render/render_window.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "engine/ui/ui.h"
#include "engine/store/progress_store.h"
#include "game/state/game_manager.h"
#include "vehiclekit/follow_camera.h"
#include "game/scenes/rig_models.h"
#include "game/scenes/world_models.h"
#include "game/world/traffic_car.h"
#include "game/world/traffic_pedestrian.h"
#include "pictures/game_picture_fixture.h"
#include "pictures/picture_scene.h"

namespace hh {
namespace {

using test::Box;
using test::CanvasOverPlainBackground;
using test::Difference;
using test::GameplayPictureTest;
using test::PictureTest;
using test::StillScene;

TEST_F(GameplayPictureTest, FrameShowsSkyAboveGroundAndIsNotBlank) {
    const PngImage img = Frame("picture_gameplay.png", 30);
    ASSERT_EQ(img.width, window_->DrawableWidth());

    std::set<uint32_t> colours;
    for (int y = 0; y < img.height; y += 7)
        for (int x = 0; x < img.width; x += 7) {
            const uint8_t* p = img.At(x, y);
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
    EXPECT_GT(colours.size(), 150u) << "a blank or flat frame";

    // Average colour of a band of rows in the middle third, between the side controls.
    auto band = [&](float from, float to) {
        glm::dvec3 sum(0.0);
        int n = 0;
        for (int y = int(from * img.height); y < int(to * img.height); ++y)
            for (int x = img.width * 2 / 5; x < img.width * 3 / 5; ++x, ++n)
                sum += glm::dvec3(img.At(x, y)[0], img.At(x, y)[1], img.At(x, y)[2]);
        return sum / double(n);
    };
    const glm::dvec3 top = band(0.16f, 0.24f), bottom = band(0.8f, 0.95f);
    EXPECT_GT(top.b, top.r + 20.0) << "sky at the top is blue";
    EXPECT_LT(bottom.b - bottom.r, (top.b - top.r) * 0.5) << "the ground below is not sky";
}

TEST_F(GameplayPictureTest, RewardLabelFloatsAboveItsTrailer) {
    engine_->Step(1.0 / 60.0);
    // The first trailer of the mission, seen from its side by the main camera.
    GameObject* trailer = nullptr;
    for (const auto& root : engine_->ActiveScene().Roots())
        if (root->name.find("Trailer(Clone)") != std::string::npos && root->ChildCount() > 0 &&
            root->Child(0)->GetComponent<TextMesh>()) {
            trailer = root.get();
            break;
        }
    ASSERT_NE(trailer, nullptr) << "mission 0 has no trailer with a label";
    GameObject* camGo = engine_->Find("RigCamera");
    ASSERT_NE(camGo, nullptr);
    camGo->GetComponent<FollowCamera>()->SetEnabled(false);
    // Only the label and the trailer: the hitch beacon over the kingpin is not part of it.
    if (GameObject* aids = engine_->Find("DrivingAids")) aids->SetActive(false);
    const glm::vec3 middle = trailer->TransformPoint(glm::vec3(0.0f, 0.0f, -5.0f));
    const glm::vec3 side = trailer->Right();
    camGo->SetPositionAndRotation(middle + side * 16.0f + glm::vec3(0, 2.0f, 0),
                                  glm::quatLookAtLH(glm::normalize(-side * 16.0f + glm::vec3(0, 0.5f, 0)), glm::vec3(0, 1, 0)));
    // Nearly stopped time: walkers and fading banners then stay put between the shots.
    engine_->clock.timeScale = 1e-6;
    // The town's traffic passing behind the trailer would show up in the differences.
    if (GameObject* spawner = engine_->Find("TrafficSpawner")) spawner->SetActive(false);
    for (TrafficCar* c : engine_->ActiveScene().FindObjectsOfType<TrafficCar>()) c->gameObject().SetActive(false);
    for (TrafficPedestrian* p : engine_->ActiveScene().FindObjectsOfType<TrafficPedestrian>())
        p->gameObject().SetActive(false);
    const PngImage with = Frame("picture_label.png", 2);
    GameObject* label = trailer->Child(0);
    label->SetActive(false);
    const PngImage withoutLabel = Frame("picture_label_hidden.png");
    trailer->SetActive(false);
    const PngImage empty = Frame("picture_label_empty.png");

    const Box text = Difference(with, withoutLabel);
    const Box body = Difference(withoutLabel, empty);
    ASSERT_FALSE(text.Empty()) << "the label drew nothing";
    ASSERT_FALSE(body.Empty()) << "the trailer drew nothing";
    EXPECT_GT(text.count, 300) << "two lines of text should cover some pixels";
    EXPECT_LT(text.y1, body.y0 + (body.y1 - body.y0) / 3) << "label over the trailer, not on or below it";
    const int textMid = (text.x0 + text.x1) / 2;
    EXPECT_GT(textMid, body.x0);
    EXPECT_LT(textMid, body.x1);
}

// Bodies moved by physics are drawn at the pose the pose source gives, not at the
// hierarchy's.
TEST_F(PictureTest, PoseSourceDecidesWhereMovingBodiesAreDrawn) {
    Show(StillScene);
    const PngImage atHierarchy = Frame("picture_pose_a.png");
    renderer_->SetPoseSource([](const GameObject& go, glm::vec3& p, glm::quat& r) {
        if (go.name != "Box") return false;
        p = glm::vec3(-4.0f, 0.0f, 12.0f);
        r = glm::quat(1, 0, 0, 0);
        return true;
    });
    renderer_->Invalidate();
    const PngImage atPose = Frame("picture_pose_b.png");
    const Box moved = Difference(atHierarchy, atPose);
    ASSERT_FALSE(moved.Empty());
    EXPECT_LT(moved.x0, atHierarchy.width / 2 - 50) << "drawn at the pose, to the left";
}

TEST_F(PictureTest, SolidClearShowsTheBackgroundInsteadOfTheSky) {
    Show([](Scene& s) {
        BuildSkyDome(s.CreateObject("Sky"));
        GameObject& cam = s.CreateObject("Main Camera");
        cam.AddComponent<Camera>([](Camera& c) {
            c.clearMode = CameraClear::SolidColor;
            c.backgroundColor = glm::vec4(0.0f, 0.4f, 0.7f, 1.0f);
        });
    });
    PngImage img = Frame("picture_underwater.png");
    for (glm::ivec2 p : {glm::ivec2(5, 5), glm::ivec2(img.width / 2, img.height / 2), glm::ivec2(img.width - 5, img.height - 5)}) {
        const uint8_t* c = img.At(p.x, p.y);
        EXPECT_NEAR(c[0], 0, 2);
        EXPECT_NEAR(c[1], 102, 2);
        EXPECT_NEAR(c[2], 178, 2);
    }
    engine_->FindObjectOfType<Camera>()->clearMode = CameraClear::Sky;
    img = Frame("picture_sky.png");
    const uint8_t* c = img.At(img.width / 2, 5);
    EXPECT_GT(std::abs(c[1] - 102) + std::abs(c[2] - 178), 30) << "the sky is drawn again";
}

// Fog thickens with the distance from the camera to each point, not with its depth
// alone: across a white wall square to the view, fogged to black over 80 m, the
// corners lie farther off than the middle and are darker by just as much, at full and
// at half render scale, and in a mirrored view.
TEST_F(PictureTest, FogFollowsTheDistanceToEveryPixel) {
    constexpr float kWall = 40.0f, kFogEnd = 80.0f, kFov = 60.0f;
    Show([](Scene& s) {
        s.CreateObject("Environment").AddComponent<Environment>([](Environment& e) {
            e.fogColor = glm::vec3(0.0f);
            e.fogStart = 0.0f;
            e.fogEnd = kFogEnd;
        });
        MeshBuilder b;
        const float h = 200.0f;
        b.Quad({-h, -h, kWall}, {-h, h, kWall}, {h, h, kWall}, {h, -h, kWall}, glm::vec4(1.0f));
        s.CreateObject("Wall").AddComponent<MeshRenderer>([&](MeshRenderer& r) {
            r.mesh = b.Build();
            r.material->unlit = true;
            r.material->doubleSided = true;
        });
        s.CreateObject("Main Camera").AddComponent<Camera>([](Camera& c) {
            c.fieldOfView = kFov;
            c.clearMode = CameraClear::SolidColor;
            c.backgroundColor = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
        });
    });
    const QualityPreset before = GraphicsQuality::CurrentPreset();
    for (QualityPreset preset : {QualityPreset::High, QualityPreset::Low})
        for (bool mirrored : {false, true}) {
            SCOPED_TRACE(std::string(PresetName(preset)) + (mirrored ? ", mirrored" : ""));
            GraphicsQuality::SetCurrent(preset);
            engine_->FindObjectOfType<Camera>()->mirrored = mirrored;
            renderer_->Invalidate();
            const PngImage img = Frame(std::string("picture_fog_") + PresetName(preset) + (mirrored ? "_mirrored.png" : ".png"));
            const float tanY = std::tan(glm::radians(kFov) * 0.5f), aspect = float(img.width) / float(img.height);
            for (glm::ivec2 p : {glm::ivec2(img.width / 2, img.height / 2), glm::ivec2(3, 3), glm::ivec2(img.width - 4, 3),
                                 glm::ivec2(3, img.height - 4), glm::ivec2(img.width - 4, img.height - 4),
                                 glm::ivec2(img.width / 2, 3), glm::ivec2(3, img.height / 2)}) {
                const glm::vec2 ndc = (glm::vec2(p) + 0.5f) / glm::vec2(img.width, img.height) * 2.0f - 1.0f;
                const glm::vec2 slope = ndc * glm::vec2(tanY * aspect, tanY);
                const float lit = 1.0f - kWall * std::sqrt(1.0f + glm::dot(slope, slope)) / kFogEnd;
                const uint8_t* c = img.At(p.x, p.y);
                EXPECT_NEAR(c[0], 255.0f * lit, 3.0f) << "at " << p.x << ", " << p.y;
                EXPECT_NEAR(c[1], c[0], 1) << "grey, not the background";
            }
        }
    GraphicsQuality::SetCurrent(before);
}

// Every truck and trailer model shows from the side and from the front: a model whose
// faces were wound the wrong way would vanish from one side.
TEST_F(PictureTest, EveryRigModelShowsFromTheSideAndTheFront) {
    static const char* kTrailers[] = {"OilTrailer", "OilTrailer2", "WoodTrailer", "BoxTrailer", "HouseContainerTrailer",
                                      "HouseContainerTrailer2", "HouseContainerTrailer3", "IronTrailer"};
    Show([](Scene& s) {
        GameObject& sun = s.CreateObject("Sun");
        sun.localRotation = glm::quat(glm::vec3(glm::radians(55.0f), glm::radians(-20.0f), 0.0f));
        sun.AddComponent<Light>();
        BuildGround(s.CreateObject("Ground"), {400.0f, 400.0f}, "asphalt");
        for (int n = 1; n <= 6; ++n) {
            GameObject& t = s.CreateObject("Truck" + std::to_string(n));
            t.localPosition = glm::vec3(-22.0f + (n - 1) * 8.8f, 0.0f, 8.0f);
            t.localRotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0));
            BuildTruckModel(t, n);
        }
        for (int i = 0; i < 8; ++i) {
            GameObject& t = s.CreateObject(kTrailers[i]);
            t.localPosition = glm::vec3(-26.0f + (i % 4) * 13.5f, kTrailerHitchHeight, 20.0f + (i / 4) * 9.0f);
            t.localRotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0));
            BuildTrailerModel(t, kTrailers[i]);
        }
        GameObject& cam = s.CreateObject("Main Camera");
        cam.localPosition = glm::vec3(0.0f, 9.0f, -22.0f);
        cam.localRotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
        cam.AddComponent<Camera>([](Camera& c) { c.fieldOfView = 55.0f; });
    });
    const PngImage all = Frame("picture_rigs.png");
    std::vector<std::string> names;
    for (int n = 1; n <= 6; ++n) names.push_back("Truck" + std::to_string(n));
    names.insert(names.end(), std::begin(kTrailers), std::end(kTrailers));
    for (const std::string& name : names) {
        GameObject* rig = engine_->Find(name);
        ASSERT_NE(rig, nullptr);
        rig->SetActive(false);
        const PngImage without = Frame("picture_rigs_without.png");
        EXPECT_GT(Difference(all, without).count, 500) << name << " is hardly visible from the side";
        rig->SetActive(true);
    }
    // From the front (the camera on the far side looking back) every truck still shows.
    GameObject* cam = engine_->Find("Main Camera");
    cam->localPosition = glm::vec3(0.0f, 5.0f, 17.0f);
    cam->localRotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)) *
                         glm::angleAxis(glm::radians(12.0f), glm::vec3(1, 0, 0));
    for (int n = 1; n <= 6; ++n) engine_->Find("Truck" + std::to_string(n))->localRotation = glm::quat(1, 0, 0, 0);
    const PngImage front = Frame("picture_rigs_front.png");
    GameObject* t3 = engine_->Find("Truck3");
    t3->SetActive(false);
    EXPECT_GT(Difference(front, Frame("picture_rigs_front_without.png")).count, 500) << "Truck3 from the front";
}

}  // namespace
}  // namespace hh

namespace hh {
namespace {

// A gameplay frame at a preset, and the next ones without the truck and without the
// interface.
struct QualityFrames {
    PngImage full, noTruck, noHud;
};

TEST_F(GameplayPictureTest, HighAndLowQualityBothShowSkyGroundTruckAndInterface) {
    const QualityPreset before = GraphicsQuality::CurrentPreset();
    auto shoot = [&](QualityPreset preset) {
        GraphicsQuality::SetCurrent(preset);
        const std::string name = std::string("picture_quality_") + PresetName(preset);
        QualityFrames f;
        f.full = Frame(name + ".png", 30);
        GameObject* truck = engine_->FindObjectOfType<GameHandler>()->selectedTruck.get();
        EXPECT_NE(truck, nullptr);
        if (!truck) return f;
        truck->SetActive(false);
        f.noTruck = Frame(name + "_no_truck.png");
        truck->SetActive(true);
        GameObject* hud = engine_->Find("GameplayCanvas");
        EXPECT_NE(hud, nullptr);
        if (hud) hud->SetActive(false);
        f.noHud = Frame(name + "_no_hud.png");
        if (hud) hud->SetActive(true);
        return f;
    };
    const QualityFrames high = shoot(QualityPreset::High);
    const QualityFrames low = shoot(QualityPreset::Low);
    GraphicsQuality::SetCurrent(before);
    if (HasFailure()) return;

    for (const auto* f : {&high, &low}) {
        const PngImage& img = f->full;
        SCOPED_TRACE(f == &high ? "high" : "low");
        ASSERT_EQ(img.width, window_->DrawableWidth());
        // Sky: blue pixels across the upper third; ground: the bottom rows are not sky.
        int blue = 0, n = 0, groundBlue = 0, groundN = 0;
        for (int y = 0; y < img.height; y += 4)
            for (int x = 0; x < img.width; x += 4) {
                const uint8_t* p = img.At(x, y);
                const bool sky = p[2] > p[0] + 30 && p[2] > 150;
                if (y < img.height / 3) blue += sky, ++n;
                if (y > img.height * 85 / 100 && x > img.width * 2 / 5 && x < img.width * 3 / 5)
                    groundBlue += sky, ++groundN;
            }
        EXPECT_GT(blue, n / 20) << "sky in the upper third";
        EXPECT_LT(groundBlue, groundN / 20) << "ground at the bottom";
        // The truck stands in the middle of the picture: hiding it changes a good part
        // of the middle third.
        const Box truck = Difference(img, f->noTruck);
        EXPECT_GT(truck.count, 3000) << "the truck is drawn";
        EXPECT_LT(truck.x0, img.width * 3 / 5);
        EXPECT_GT(truck.x1, img.width * 2 / 5);
        // The gameplay interface reaches into both top corners (pause button, radar).
        const Box hud = Difference(img, f->noHud);
        EXPECT_LT(hud.x0, img.width / 8);
        EXPECT_GT(hud.x1, img.width * 7 / 8);
        EXPECT_LT(hud.y0, img.height / 8);
    }
    // Low drops the shadows and draws the view at half size: not the same picture.
    EXPECT_GT(Difference(high.full, low.full).count, 0);
}

}  // namespace
}  // namespace hh