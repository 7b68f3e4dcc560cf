// The gameplay interface as drawn (Xvfb with Mesa; skipped without a display): the
// countdown stands at the top centre, the objective banner reads under it, and each
// panel shows its face in its own colour over the shaded game. The frames (Chinese
// texts) are saved beside the test binary as hud_*.png.

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/font_locator.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/png_image.h"
#include "engine/render/render_window.h"
#include "engine/store/localization.h"
#include "engine/store/progress_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/scenes/gameplay_hud.h"
#include "game/state/game_manager.h"
#include "game/state/game_texts.h"
#include "pictures/picture_fixture.h"

namespace hh {
namespace {

const glm::vec3 kBackdrop{0.30f, 0.55f, 0.35f};  // a grassy stand-in for the 3D view

class HudPictureTest : public PictureFixture {
protected:
    void SetUp() override {
        OpenWindow();
        if (!window_) return;
        ProgressStore::OpenInMemory();
        GameManager::ResetForTests();
        if (!Localization::Instance().HasTables()) LoadGameTexts(Localization::Instance());
        Localization::Instance().SetCurrent("Chinese");
        StartEngine();
        engine_->RegisterScene("Hud", [this](Scene& s) {
            s.CreateObject("Main Camera").AddComponent<Camera>([](Camera& c) {
                c.clearMode = CameraClear::SolidColor;
                c.backgroundColor = glm::vec4(kBackdrop, 1.0f);
            });
            hud_ = BuildGameplayHud(s);
        });
        engine_->LoadScene("Hud");
        hud_.countdown->text = "01:37";
    }
    void TearDown() override {
        PictureFixture::TearDown();
        Localization::Instance().SetCurrent("English");
        GameManager::ResetForTests();
    }

    PngImage Frame(const std::string& saveAs, double seconds = 0.5) {
        for (int i = 0; i < int(seconds * 60.0); ++i) engine_->Step(1.0 / 60.0);
        return Capture(saveAs);
    }
    // Window pixel (y down) of a canvas point (y up).
    glm::ivec2 Pixel(const PngImage& img, glm::vec2 canvasPoint) const {
        const glm::vec2 pixels(img.width, img.height);
        const glm::vec2 size = hud_.canvas->GetComponent<Canvas>()->CanvasSize(pixels);
        const glm::vec2 k = pixels / size;
        return {int(canvasPoint.x * k.x), int(pixels.y - canvasPoint.y * k.y)};
    }
    UiRect Rect(const GameObject& go, const PngImage& img) const {
        const glm::vec2 size = hud_.canvas->GetComponent<Canvas>()->CanvasSize(glm::vec2(img.width, img.height));
        return go.GetComponent<RectTransform>()->WorldRect(size);
    }
    static glm::vec3 Colour(const PngImage& img, glm::ivec2 p) {
        const uint8_t* c = img.At(p.x, p.y);
        return glm::vec3(c[0], c[1], c[2]) / 255.0f;
    }
    // Pixels inside `r` that are close to white (text), counted on a grid.
    int BrightPixels(const PngImage& img, const UiRect& r) const {
        const glm::ivec2 a = Pixel(img, r.min), b = Pixel(img, r.max);
        int n = 0;
        for (int y = b.y; y < a.y; ++y)
            for (int x = a.x; x < b.x; ++x) {
                const glm::vec3 c = Colour(img, {x, y});
                if (c.r > 0.85f && c.g > 0.85f && c.b > 0.85f) ++n;
            }
        return n;
    }

    GameplayHud hud_;
};

TEST_F(HudPictureTest, CountdownStandsAtTheTopCentre) {
    engine_->Step(7.0);  // the objective banner has come and gone
    const PngImage img = Frame("hud_countdown.png");
    const UiRect r = Rect(*hud_.countdown->gameObject().Parent(), img);
    EXPECT_GT(BrightPixels(img, r), 400) << "the digits draw white";
    EXPECT_NEAR(r.Center().x, Rect(*hud_.canvas, img).Center().x, 1.0f);
    EXPECT_GT(r.min.y, Rect(*hud_.canvas, img).max.y * 0.75f);
    // Away from it, the view shows through.
    EXPECT_LT(glm::distance(Colour(img, Pixel(img, {640.0f, 360.0f})), kBackdrop), 0.05f);
}

TEST_F(HudPictureTest, ObjectiveBannerReadsUnderTheCountdownWhileItShows) {
    const PngImage shown = Frame("hud_objective.png", 2.0);
    const UiRect banner = Rect(*hud_.objectiveBanner, shown);
    EXPECT_GT(BrightPixels(shown, banner), 300) << "the objective text draws white";
    EXPECT_LT(banner.max.y, Rect(*hud_.countdown->gameObject().Parent(), shown).min.y);
}

TEST_F(HudPictureTest, EachPanelCoversTheMiddleInItsColour) {
    struct Case {
        Handle<GameObject> GameplayHud::*panel;
        const char* path;  // to the panel's face, from the panel root
        const char* file;
    };
    const Case cases[] = {
        {&GameplayHud::completedPanel, "Panel", "hud_completed.png"},
        {&GameplayHud::failedPanel, "BackGround", "hud_failed.png"},
        {&GameplayHud::pausePanel, "BackGround", "hud_pause.png"},
        {&GameplayHud::helpOverlay, "Board", "hud_help.png"},
        {&GameplayHud::fuelPanel, "BackGround", "hud_fuel.png"},
        {&GameplayHud::freeCashOffer, "BackGround", "hud_free_cash.png"},
        {&GameplayHud::videoNotAvailable, "BackGround", "hud_video_notice.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        GameObject& root = *(hud_.*c.panel);
        root.SetActive(true);
        const PngImage img = Frame(c.file);
        GameObject& face = *root.FindChild(c.path);
        const glm::vec3 expected = glm::vec3(face.GetComponent<Image>()->color);
        // Just inside the face's lower left corner: the face's colour over the shade.
        const UiRect r = Rect(face, img);
        const glm::vec3 drawn = Colour(img, Pixel(img, r.min + glm::vec2(40.0f, 20.0f)));
        EXPECT_LT(glm::distance(drawn, expected), 0.12f) << drawn.r << " " << drawn.g << " " << drawn.b;
        // Outside the face the view is shaded, not hidden.
        const glm::vec3 outside = Colour(img, Pixel(img, {20.0f, 20.0f}));
        EXPECT_LT(glm::length(outside), 0.7f * glm::length(kBackdrop));
        EXPECT_GT(glm::length(outside), 0.1f * glm::length(kBackdrop));
        root.SetActive(false);
    }
}

}  // namespace
}  // namespace hh
