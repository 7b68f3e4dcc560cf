// Pictures kept from frame to frame: a still frame is not drawn again, a still world
// keeps its picture under a changing interface, still shadows are kept, and the
// interface is drawn again only where it changed; each looks as a frame drawn afresh.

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

// An opaque panel over most of the window hides the world under it: around the panel
// the picture is the one drawn without it, the boxes wholly under it are not drawn, the
// frame asks for 30 frames a second, and once the panel closes the world shows whole.
TEST_F(PictureTest, AnOpaquePanelHidesTheWorldUnderItAndAroundItTheWorldLooksAsBefore) {
    Show(StillScene);
    Engine& e = *engine_;
    const PngImage open = Frame("picture_panel_before.png", 2);
    const int trianglesWithBoxes = renderer_->Stats().triangles;
    EXPECT_EQ(renderer_->FrameRateLimit(), 0);

    GameObject& card = e.Find("Panel")->Parent()->CreateChild("Card");
    card.AddComponent<RectTransform>([](RectTransform& r) {
        r.anchorMin = glm::vec2(0.1f);
        r.anchorMax = glm::vec2(0.9f);
        r.sizeDelta = glm::vec2(0.0f);
    });
    card.AddComponent<Image>([](Image& i) {
        i.color = glm::vec4(0.2f, 0.4f, 0.6f, 1.0f);
        i.cornerRadius = 24.0f;
    });
    const PngImage panelled = Frame("picture_panel_open.png", 1);
    EXPECT_EQ(renderer_->FrameRateLimit(), 30);
    EXPECT_LT(renderer_->Stats().triangles, trianglesWithBoxes) << "the boxes under the panel were drawn";
    const uint8_t* middle = panelled.At(panelled.width / 2, panelled.height / 2);
    EXPECT_NEAR(middle[2], 153, 3) << "the panel shows";
    // Around the panel, three pixels clear of its edge (its smoothed rim), nothing moved.
    int changed = 0;
    const int x0 = panelled.width / 10 - 3, x1 = panelled.width * 9 / 10 + 3;
    const int y0 = panelled.height / 10 - 3, y1 = panelled.height * 9 / 10 + 3;
    for (int y = 0; y < panelled.height; ++y)
        for (int x = 0; x < panelled.width; ++x) {
            if (x >= x0 && x < x1 && y >= y0 && y < y1) continue;
            const uint8_t* p = panelled.At(x, y);
            const uint8_t* q = open.At(x, y);
            if (std::abs(p[0] - q[0]) > 2 || std::abs(p[1] - q[1]) > 2 || std::abs(p[2] - q[2]) > 2) ++changed;
        }
    EXPECT_EQ(changed, 0) << "the world around the panel is not as it was";

    card.SetActive(false);
    const PngImage closed = Frame("picture_panel_closed.png", 1);
    EXPECT_EQ(renderer_->FrameRateLimit(), 0);
    EXPECT_TRUE(Difference(open, closed).Empty()) << "the world under the panel did not show again";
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

}  // namespace
}  // namespace hh
