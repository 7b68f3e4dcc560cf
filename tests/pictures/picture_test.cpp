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

namespace hh {
namespace {

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int count = 0;
    bool Empty() const { return count == 0; }
    void Add(int x, int y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        ++count;
    }
};

// Pixels that differ clearly between two pictures of the same size.
Box Difference(const PngImage& a, const PngImage& b) {
    Box box;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint8_t* p = a.At(x, y);
            const uint8_t* q = b.At(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) box.Add(x, y);
        }
    return box;
}

class PictureTest : public GamePictureFixture {
protected:
    void SetUp() override {
        GamePictureFixture::SetUp();
        if (!window_) return;
        RegisterWorldTextures();
    }

    void Show(const std::function<void(Scene&)>& build) {
        engine_->RegisterScene("Picture", build);
        engine_->LoadScene("Picture");
    }
    // Steps `frames` frames of 1/60 s and returns the last one as drawn.
    PngImage Frame(const std::string& saveAs, int frames = 1) {
        StepFrames(frames);
        return Capture(saveAs);
    }
};

// The gameplay scene as the game boots it, mission 0, entered without the menu (no
// how-to-play overlay).
class GameplayPictureTest : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        if (!window_) return;
        BootIntoGameplay();
    }
};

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

// A camera showing a plain `background` and an empty canvas over it.
GameObject& CanvasOverPlainBackground(Scene& s, glm::vec3 background) {
    GameObject& cam = s.CreateObject("Main Camera");
    cam.AddComponent<Camera>([&](Camera& c) {
        c.clearMode = CameraClear::SolidColor;
        c.backgroundColor = glm::vec4(background, 1.0f);
    });
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    return canvas;
}

// A panel with a button whose label is Chinese.
void PanelScene(Scene& s) {
    GameObject& canvas = CanvasOverPlainBackground(s, glm::vec3(0.1f, 0.1f, 0.12f));
    GameObject& button = canvas.CreateChild("GoToMenu");
    button.AddComponent<RectTransform>([](RectTransform& r) {
        r.sizeDelta = glm::vec2(320.0f, 110.0f);
        r.anchoredPosition = glm::vec2(150.0f, -80.0f);
    });
    BuildTextButton(button, glm::vec4(0.2f, 0.5f, 0.9f, 1.0f), 20.0f, "返回菜单", 44.0f);
}

TEST_F(PictureTest, ChineseButtonTextDrawsGlyphsInsideTheButton) {
    Show(PanelScene);
    const PngImage with = Frame("picture_panel.png");
    GameObject* label = engine_->Find("Label");
    ASSERT_NE(label, nullptr);
    label->GetComponent<Text>()->text.clear();
    const PngImage without = Frame("picture_panel_blank.png");

    const Box glyphs = Difference(with, without);
    ASSERT_GT(glyphs.count, 400) << "four Chinese characters should put down many pixels";
    // The button's rectangle in window pixels (the canvas is y up, pictures y down).
    GameObject* button = engine_->Find("GoToMenu");
    const glm::vec2 pixels(window_->DrawableWidth(), window_->DrawableHeight());
    Canvas* canvas = engine_->FindObjectOfType<Canvas>();
    const glm::vec2 size = canvas->CanvasSize(pixels);
    const UiRect r = button->GetComponent<RectTransform>()->WorldRect(size);
    const float k = pixels.y / size.y;
    EXPECT_GE(glyphs.x0, int(r.min.x * k));
    EXPECT_LE(glyphs.x1, int(r.max.x * k));
    EXPECT_GE(glyphs.y0, int(pixels.y - r.max.y * k));
    EXPECT_LE(glyphs.y1, int(pixels.y - r.min.y * k));
    // And the button is pressed through the same hit test a click uses.
    int clicks = 0;
    button->GetComponent<Button>()->onClick = [&] { ++clicks; };
    EXPECT_TRUE(ui::PressButton(*engine_, "GoToMenu"));
    EXPECT_EQ(clicks, 1);
}

// The button's colour at a point inside it, away from its label, as the group's
// opacity and the press change it.
TEST_F(PictureTest, OpacityGroupsFadeAndPressedButtonsDarken) {
    Show(PanelScene);
    GameObject* button = engine_->Find("GoToMenu");
    ASSERT_NE(button, nullptr);
    CanvasGroup& group = button->AddComponent<CanvasGroup>();
    const glm::vec2 pixels(window_->DrawableWidth(), window_->DrawableHeight());
    const glm::vec2 size = engine_->FindObjectOfType<Canvas>()->CanvasSize(pixels);
    const UiRect r = button->GetComponent<RectTransform>()->WorldRect(size);
    const float k = pixels.y / size.y;
    const int px = int((r.min.x + 14.0f) * k), py = int(pixels.y - (r.min.y + 14.0f) * k);  // inside a corner
    const glm::vec3 background(0.1f, 0.1f, 0.12f), face(0.2f, 0.5f, 0.9f);
    struct Case {
        float alpha;
        bool pressed;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {1.0f, false, face},
        {0.5f, false, (face + background) * 0.5f},
        {0.0f, false, background},
        {1.0f, true, face * 0.78f},
    };
    for (const Case& c : cases) {
        group.alpha = c.alpha;
        button->GetComponent<Button>()->SetPressed(c.pressed);
        const PngImage img = Frame("picture_fade.png");
        const uint8_t* p = img.At(px, py);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(p[i], c.expected[i] * 255.0f, 4.0f) << "alpha " << c.alpha << " pressed " << c.pressed;
    }
    // A hidden group hides the text inside too.
    group.alpha = 0.0f;
    button->GetComponent<Button>()->SetPressed(false);
    const PngImage faded = Frame("picture_fade.png");
    button->SetActive(false);
    EXPECT_TRUE(Difference(faded, Frame("picture_fade_gone.png")).Empty());
}

// A box on the ground under the sky, a label and a panel: something of each kind the
// renderer draws.
void StillScene(Scene& s) {
    GameObject& sun = s.CreateObject("Sun");
    sun.localRotation = glm::quat(glm::vec3(glm::radians(50.0f), glm::radians(-30.0f), 0.0f));
    sun.AddComponent<Light>();
    BuildSkyDome(s.CreateObject("Sky"));
    BuildGround(s.CreateObject("Ground"), {200.0f, 200.0f});
    GameObject& box = s.CreateObject("Box");
    box.localPosition = glm::vec3(0.0f, 0.0f, 12.0f);
    MeshBuilder b;
    b.Box({0, 1, 0}, {2, 2, 2}, glm::vec4(0.9f, 0.3f, 0.2f, 1.0f));
    box.AddComponent<MeshRenderer>([&](MeshRenderer& r) { r.mesh = b.Build(); });
    // A twin of the same look, so the two are merged once they have stood still.
    GameObject& twin = s.CreateObject("Twin");
    twin.localPosition = glm::vec3(3.5f, 0.0f, 14.0f);
    b.Box({0, 1, 0}, {2, 2, 2}, glm::vec4(0.9f, 0.3f, 0.2f, 1.0f));
    twin.AddComponent<MeshRenderer>([&](MeshRenderer& r) { r.mesh = b.Build(); });
    GameObject& label = box.CreateChild("Label");
    label.localPosition = glm::vec3(0.0f, 5.0f, 0.0f);
    label.AddComponent<TextMesh>([](TextMesh& t) { t.text = "Reward\n500$"; });
    GameObject& cam = s.CreateObject("Main Camera");
    cam.localPosition = glm::vec3(0.0f, 2.0f, 0.0f);
    cam.AddComponent<Camera>();
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& panel = canvas.CreateChild("Panel");
    panel.AddComponent<RectTransform>([](RectTransform& r) { r.sizeDelta = glm::vec2(300.0f, 80.0f); r.anchoredPosition = glm::vec2(0, 250); });
    panel.AddComponent<CanvasGroup>();
    panel.AddComponent<Image>([](Image& i) { i.color = glm::vec4(0.3f, 0.6f, 0.9f, 1.0f); });
    panel.AddComponent<Button>();
    panel.AddComponent<Text>([](Text& t) { t.text = "03:00"; });
}

// A still picture is drawn once and then left on screen; any change a player would
// see draws the next frame, and the picture shows it.
TEST_F(PictureTest, UnchangedFramesAreSkippedAndEveryVisibleChangeRedraws) {
    Show(StillScene);
    Engine& e = *engine_;
    auto find = [&](const char* n) { return e.Find(n); };
    GameObject* hidden = nullptr;
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"object moved", [&] { find("Box")->localPosition.x += 0.5f; }},
        {"material colour", [&] { find("Box")->GetComponent<MeshRenderer>()->material->baseColor = glm::vec4(0.2f, 0.9f, 0.3f, 1.0f); }},
        {"mesh vertices", [&] {
             auto& m = *find("Box")->GetComponent<MeshRenderer>()->mesh;
             for (auto& v : m.vertices) v.y *= 1.5f;
             m.MarkChanged();
         }},
        {"sky drift", [&] { find("Sky")->Child(0)->GetComponent<MeshRenderer>()->material->mainTextureOffset.x += 0.3f; }},
        {"camera far clip", [&] { e.FindObjectOfType<Camera>()->farClip = 20.0f; }},
        {"camera solid clear", [&] { e.FindObjectOfType<Camera>()->clearMode = CameraClear::SolidColor; }},
        {"sun turned", [&] { find("Sun")->localRotation = glm::quat(glm::vec3(glm::radians(20.0f), glm::radians(60.0f), 0.0f)); }},
        {"label text", [&] { find("Label")->GetComponent<TextMesh>()->text = "Reward\n900$"; }},
        {"panel text", [&] { find("Panel")->GetComponent<Text>()->text = "02:59"; }},
        {"button pressed", [&] { find("Panel")->GetComponent<Button>()->SetPressed(true); }},
        {"panel fade", [&] { find("Panel")->GetComponent<CanvasGroup>()->alpha = 0.4f; }},
        {"object hidden", [&] { hidden = find("Box"); hidden->SetActive(false); }},
        {"object shown again", [&] { hidden->SetActive(true); }},
        {"object added", [&] {
             GameObject& extra = e.ActiveScene().CreateObject("Extra");
             extra.localPosition = glm::vec3(-3.0f, 0.5f, 8.0f);
             extra.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
                 r.mesh = find("Box")->GetComponent<MeshRenderer>()->mesh;
                 r.material->baseColor = glm::vec4(0.9f, 0.2f, 0.8f, 1.0f);
             });
         }},
    };
    Frame("picture_still.png");
    const int drawsMoving = renderer_->Stats().drawCalls;
    e.Step(1.0 / 60.0);
    EXPECT_FALSE(renderer_->FrameDrawn()) << "a still scene is drawn again";
    // Still for a while: the two boxes are merged into one draw (shadow pass too).
    for (int i = 0; i < 40; ++i) e.Step(1.0 / 60.0);
    renderer_->Invalidate();
    Frame("picture_still_merged.png");
    EXPECT_LT(renderer_->Stats().drawCalls, drawsMoving);
    for (const Change& c : changes) {
        PngImage before;
        renderer_->ReadPixels(before.width, before.height, before.rgba);
        c.apply();
        e.Step(1.0 / 60.0);
        EXPECT_TRUE(renderer_->FrameDrawn()) << c.what << ": not drawn";
        PngImage after;
        renderer_->ReadPixels(after.width, after.height, after.rgba);
        EXPECT_FALSE(Difference(before, after).Empty()) << c.what << ": the picture did not change";
        e.Step(1.0 / 60.0);
        EXPECT_FALSE(renderer_->FrameDrawn()) << c.what << ": drawn again once settled";
    }
    PngImage plain;
    renderer_->ReadPixels(plain.width, plain.height, plain.rgba);
    renderer_->ToggleStats();
    const PngImage overlay = Frame("picture_stats.png");
    EXPECT_TRUE(renderer_->FrameDrawn()) << "the frame-time overlay changes every frame";
    const Box stats = Difference(plain, overlay);
    EXPECT_LT(stats.y1, overlay.height / 8) << "the overlay sits in the top left corner";
    EXPECT_LT(stats.x0, 20);
}

// A changing interface over a world that looks as it did keeps the world's picture
// (no scene draws); an opaque rectangle over the whole window hides the world, which
// is then not drawn at all; uncovered, the world shows as it now is, exactly as a frame
// drawn afresh shows it.
TEST_F(PictureTest, AStillWorldKeepsItsPictureAndACoveredOneIsNotDrawn) {
    Show(StillScene);
    Engine& e = *engine_;
    Frame("picture_keep_world.png");
    const int drawsWithWorld = renderer_->Stats().drawCalls;
    PngImage before;
    renderer_->ReadPixels(before.width, before.height, before.rgba);

    e.Find("Panel")->GetComponent<Text>()->text = "02:59";
    const PngImage textChanged = Frame("picture_keep_world_text.png", 1);
    EXPECT_TRUE(renderer_->FrameDrawn());
    EXPECT_LT(renderer_->Stats().drawCalls, drawsWithWorld) << "the world was drawn again";
    const Box changed = Difference(before, textChanged);
    ASSERT_FALSE(changed.Empty());
    EXPECT_LT((changed.x1 - changed.x0) * (changed.y1 - changed.y0), before.width * before.height / 4)
        << "only the panel's text changed";

    GameObject& cover = e.Find("Panel")->Parent()->CreateChild("Cover");
    cover.AddComponent<RectTransform>([](RectTransform& r) {
        r.anchorMin = glm::vec2(0.0f);
        r.anchorMax = glm::vec2(1.0f);
        r.sizeDelta = glm::vec2(0.0f);
    });
    cover.AddComponent<Image>([](Image& i) { i.color = glm::vec4(0.2f, 0.4f, 0.6f, 1.0f); });
    const PngImage covered = Frame("picture_covered.png", 1);
    EXPECT_EQ(renderer_->Stats().triangles, 0) << "a covered world is drawn";
    const uint8_t* middle = covered.At(covered.width / 2, covered.height / 2);
    EXPECT_NEAR(middle[2], 153, 3) << "the cover shows";

    // The world changes under the cover, then shows again.
    e.Find("Box")->localPosition.x += 0.5f;
    e.Step(1.0 / 60.0);
    cover.SetActive(false);
    const PngImage uncovered = Frame("picture_uncovered.png", 1);
    renderer_->Invalidate();
    const PngImage afresh = Frame("picture_uncovered_afresh.png", 1);
    EXPECT_TRUE(Difference(uncovered, afresh).Empty()) << "the world shown again is not the world as it is";
    EXPECT_FALSE(Difference(before, uncovered).Empty()) << "the box moved";
}

// The still meshes' shadows are drawn once for a place and kept while the camera moves
// a little; what moves casts its shadow over them afresh every frame. A frame drawn
// that way looks as one drawn from scratch by a new renderer.
TEST_F(PictureTest, KeptStillShadowsLookAsShadowsDrawnAfresh) {
    Show(StillScene);
    Engine& e = *engine_;
    for (int i = 0; i < 40; ++i) e.Step(1.0 / 60.0);  // the boxes stand still: merged
    GameObject& mover = e.ActiveScene().CreateObject("Mover");
    mover.localPosition = glm::vec3(-2.0f, 0.0f, 9.0f);
    MeshBuilder b;
    b.Box({0, 2, 0}, {1, 4, 1}, glm::vec4(0.2f, 0.4f, 0.9f, 1.0f));
    mover.AddComponent<MeshRenderer>([&](MeshRenderer& r) { r.mesh = b.Build(); });
    GameObject& cam = *e.Find("Main Camera");
    for (int i = 0; i < 10; ++i) {
        mover.localPosition.x += 0.3f;
        cam.localPosition.z += 0.2f;
        e.Step(1.0 / 60.0);
    }
    const PngImage kept = Capture("picture_shadow_kept.png");
    GlRenderer fresh(*window_, FontLocator::Find());
    fresh.Render(e);
    PngImage afresh;
    ASSERT_TRUE(fresh.ReadPixels(afresh.width, afresh.height, afresh.rgba));
    afresh.Save((BinaryDir() / "picture_shadow_afresh.png").string());
    const Box differs = Difference(kept, afresh);
    EXPECT_TRUE(differs.Empty()) << differs.count << " pixels differ, within x " << differs.x0 << ".." << differs.x1
                                 << ", y " << differs.y0 << ".." << differs.y1;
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

// A window of an odd size, smaller than the interface's own: its edges fall between
// pixels, and pixels do not map to the clip space in round numbers.
class OddWindowPictureTest : public PictureTest {
protected:
    OddWindowPictureTest() { windowSize_ = glm::ivec2(1001, 603); }
};

// A see-through box over a plain background, against the box's exact shape: inside
// by more than a pixel it shows its colour blended once (a gap would show the
// background, two pieces over each other a darker blend), outside by more than a pixel
// the background; the pixel-wide rim between is smoothed and left out. Straight, round
// cornered, pill-shaped and tiny boxes, at whole and fractional pixel positions.
TEST_F(OddWindowPictureTest, BoxesShowTheirShapeBlendedOnceWithNoSeams) {
    const glm::vec3 background(0.0f, 0.4f, 0.7f), face(0.9f, 0.8f, 0.1f);
    const float alpha = 0.5f;
    Show([&](Scene& s) {
        GameObject& canvas = CanvasOverPlainBackground(s, background);
        // Laid out in window pixels, so a case can put an edge where it wants it.
        canvas.GetComponent<Canvas>()->referenceSize = glm::vec2(1001.0f, 603.0f);
        GameObject& panel = canvas.CreateChild("Panel");
        panel.AddComponent<RectTransform>();
        panel.AddComponent<Image>([&](Image& i) { i.color = glm::vec4(face, alpha); });
    });
    GameObject* panel = engine_->Find("Panel");
    ASSERT_NE(panel, nullptr);
    struct Case {
        glm::vec2 size, position;
        float radius;
    };
    const Case cases[] = {
        {{300.0f, 80.0f}, {0.0f, 0.0f}, 0.0f},
        {{300.0f, 80.0f}, {0.3f, 0.6f}, 16.0f},
        {{300.0f, 80.0f}, {-120.25f, 40.5f}, 60.0f},  // a pill: the radius is cut to half the height
        {{200.0f, 120.0f}, {10.0f, -10.0f}, 0.5f},
        {{5.0f, 5.0f}, {0.0f, 0.0f}, 2.0f},
        // Edges and corners between pixels, as a window of any size puts them.
        {{151.37f, 73.9f}, {0.71f, -0.37f}, 13.3f},
        {{97.45f, 96.55f}, {-31.13f, 17.77f}, 21.6f},
        {{120.2f, 64.6f}, {40.45f, -60.15f}, 1.7f},
        // A corner's inner side 1/500 of a pixel past a pixel's centre (the brake
        // button's face on such a window).
        {{86.0234f, 86.0234f}, {195.5078f, -231.1172f}, 21.5059f},
    };
    const glm::vec3 blended = face * alpha + background * (1.0f - alpha);
    const glm::vec2 pixels(window_->DrawableWidth(), window_->DrawableHeight());
    const glm::vec2 canvasSize = engine_->FindObjectOfType<Canvas>()->CanvasSize(pixels);
    const float k = pixels.y / canvasSize.y;
    for (const Case& c : cases) {
        auto& rt = *panel->GetComponent<RectTransform>();
        rt.sizeDelta = c.size;
        rt.anchoredPosition = c.position;
        panel->GetComponent<Image>()->cornerRadius = c.radius;
        const PngImage img = Frame("picture_box.png");
        const UiRect r = rt.WorldRect(canvasSize);
        const glm::vec2 mn(r.min.x * k, pixels.y - r.max.y * k), mx(r.max.x * k, pixels.y - r.min.y * k);
        const glm::vec2 half = (mx - mn) * 0.5f, centre = mn + half;
        const float radius = std::min(c.radius * k, std::min(half.x, half.y));
        int inside = 0, wrong = 0;
        for (int y = int(mn.y) - 4; y <= int(mx.y) + 4; ++y)
            for (int x = int(mn.x) - 4; x <= int(mx.x) + 4; ++x) {
                const glm::vec2 q = glm::abs(glm::vec2(x + 0.5f, y + 0.5f) - centre) - half + glm::vec2(radius);
                const float d = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
                if (std::abs(d) < 1.0f) continue;
                const glm::vec3 want = d < 0.0f ? blended : background;
                inside += d < 0.0f;
                const uint8_t* p = img.At(x, y);
                bool off = false;
                for (int i = 0; i < 3; ++i) off |= std::abs(p[i] - want[i] * 255.0f) > 3.0f;
                if (off && ++wrong <= 3)
                    ADD_FAILURE() << "box " << c.size.x << "x" << c.size.y << " radius " << c.radius << ": pixel " << x
                                  << "," << y << " (" << d << " px from the edge) is " << int(p[0]) << "," << int(p[1])
                                  << "," << int(p[2]);
            }
        EXPECT_EQ(wrong, 0) << "box " << c.size.x << "x" << c.size.y << " radius " << c.radius;
        EXPECT_GT(inside, 0) << "box " << c.size.x << "x" << c.size.y << " radius " << c.radius;
    }
}

// The interface is kept from frame to frame and drawn again only where it changed:
// after every change the picture is the one drawn afresh, to the level, and a change
// to one widget draws only a small part again. Overlapping see-through panels, text
// (outlined, growing and shrinking), a button, widgets shown, hidden, added, faded and
// drawn in another order, and the scene changing under an unchanged interface.
TEST_F(PictureTest, InterfaceDrawnAgainWhereItChangedLooksAsDrawnAfresh) {
    Show([](Scene& s) {
        GameObject& canvas = CanvasOverPlainBackground(s, glm::vec3(0.1f, 0.3f, 0.2f));
        auto panel = [&](const char* name, glm::vec2 size, glm::vec2 at, glm::vec4 colour, float radius) -> GameObject& {
            GameObject& p = canvas.CreateChild(name);
            p.AddComponent<RectTransform>([&](RectTransform& r) {
                r.sizeDelta = size;
                r.anchoredPosition = at;
            });
            p.AddComponent<Image>([&](Image& i) {
                i.color = colour;
                i.cornerRadius = radius;
            });
            return p;
        };
        panel("Back", {600.0f, 300.0f}, {0.0f, 0.0f}, {0.1f, 0.12f, 0.2f, 0.6f}, 24.0f);
        GameObject& clock = panel("Clock", {400.0f, 100.0f}, {0.0f, 60.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f);
        clock.AddComponent<Text>([](Text& t) {
            t.text = "02:17";
            t.fontSize = 64.0f;
            t.outline = true;
        });
        panel("Front", {200.0f, 120.0f}, {250.0f, -120.0f}, {0.9f, 0.5f, 0.1f, 0.8f}, 16.0f);
        GameObject& go = panel("Go", {160.0f, 90.0f}, {-420.0f, -250.0f}, {0.2f, 0.5f, 0.9f, 1.0f}, 20.0f);
        go.AddComponent<Button>();
        go.AddComponent<Text>([](Text& t) { t.text = "Go"; });
    });
    Engine& e = *engine_;
    auto find = [&](const char* n) { return e.Find(n); };
    GameObject* front = find("Front");  // found by name only while active
    ASSERT_NE(front, nullptr);
    const long all = long(window_->DrawableWidth()) * window_->DrawableHeight();
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool small;  // one widget's part of the picture, not all of it
    };
    const Change changes[] = {
        {"text grows", [&] { find("Clock")->GetComponent<Text>()->text = "102:17"; }, true},
        {"text shrinks", [&] { find("Clock")->GetComponent<Text>()->text = "9"; }, true},
        {"panel moves over another", [&] { front->GetComponent<RectTransform>()->anchoredPosition += glm::vec2(-60.0f, 40.0f); }, true},
        {"panel under others recoloured", [&] { find("Back")->GetComponent<Image>()->color = glm::vec4(0.8f, 0.8f, 0.9f, 0.6f); }, true},
        {"button pressed", [&] { find("Go")->GetComponent<Button>()->SetPressed(true); }, true},
        {"panel hidden", [&] { front->SetActive(false); }, true},
        {"panel shown", [&] { front->SetActive(true); }, true},
        {"image switched off", [&] { find("Go")->GetComponent<Image>()->SetEnabled(false); }, true},
        {"panel added", [&] {
             GameObject& extra = find("Canvas")->CreateChild("Extra");
             extra.AddComponent<RectTransform>([](RectTransform& r) { r.sizeDelta = glm::vec2(90.0f, 90.0f); r.anchoredPosition = glm::vec2(200.0f, -80.0f); });
             extra.AddComponent<Image>([](Image& i) { i.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.5f); i.cornerRadius = 45.0f; });
         }, true},
        {"group faded", [&] { front->AddComponent<CanvasGroup>().alpha = 0.5f; }, true},
        {"drawn in another order", [&] {  // the big panel to the end of the canvas's children: drawn last, on top
             GameObject* back = find("Back");
             back->SetParent(nullptr, false);
             back->SetParent(find("Canvas"), false);
         }, false},
    };
    Frame("picture_kept.png");
    for (const Change& c : changes) {
        PngImage before;
        renderer_->ReadPixels(before.width, before.height, before.rgba);
        c.apply();
        const PngImage kept = Frame("picture_kept.png");
        EXPECT_TRUE(renderer_->FrameDrawn()) << c.what;
        EXPECT_FALSE(Difference(before, kept).Empty()) << c.what << ": the picture did not change";
        const long drawnAgain = renderer_->Stats().interfacePixels;
        if (c.small) {
            EXPECT_LT(drawnAgain, all / 4) << c.what;
        }
        renderer_->Invalidate();
        const PngImage fresh = Frame("picture_kept_fresh.png");
        EXPECT_EQ(renderer_->Stats().interfacePixels, all) << c.what;
        int off = 0;
        for (size_t i = 0; i < fresh.rgba.size(); ++i) off += std::abs(fresh.rgba[i] - kept.rgba[i]) > 1;
        EXPECT_EQ(off, 0) << c.what << ": the kept picture differs from the one drawn afresh";
    }
    // The scene changes under an unchanged interface: none of it is drawn again.
    e.FindObjectOfType<Camera>()->backgroundColor = glm::vec4(0.5f, 0.2f, 0.2f, 1.0f);
    const PngImage kept = Frame("picture_kept.png");
    EXPECT_TRUE(renderer_->FrameDrawn());
    EXPECT_EQ(renderer_->Stats().interfacePixels, 0);
    renderer_->Invalidate();
    const PngImage fresh = Frame("picture_kept_fresh.png");
    int off = 0;
    for (size_t i = 0; i < fresh.rgba.size(); ++i) off += std::abs(fresh.rgba[i] - kept.rgba[i]) > 1;
    EXPECT_EQ(off, 0);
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
