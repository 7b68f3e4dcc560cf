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
#include "game/dialogs/fuel_dialog_script.h"
#include "game/scenes/gameplay_hud.h"
#include "game/state/progress_keys.h"
#include "game/tutorial/how_to_play.h"
#include "engine/ui/ui.h"
#include "game/state/game_manager.h"
#include "game/state/game_texts.h"
#include "dialogs/hud_picture_fixture.h"

namespace hh {
namespace {

class HudPictureTest : public HudPictureFixture {
protected:
    void SetUp() override {
        HudPictureFixture::SetUp();
        if (!window_) return;
        StartIn("Chinese");
        ShowHud();
    }

    // Window pixel (y down) of a canvas point (y up).
    glm::ivec2 Pixel(const PngImage& img, glm::vec2 canvasPoint) const {
        const glm::vec2 pixels(img.width, img.height);
        const glm::vec2 size = hud_.canvas->GetComponent<Canvas>()->CanvasSize(pixels);
        const glm::vec2 k = pixels / size;
        return {int(canvasPoint.x * k.x), int(pixels.y - canvasPoint.y * k.y)};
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

    // Builds the interface again in `language`.
    void Reload(const char* language) {
        Localization::Of(*engine_).SetCurrent(language);
        engine_->LoadScene("Hud");
        engine_->Step(1.0 / 60.0);
    }
    static const char* Suffix(const char* language) { return std::string(language) == "Chinese" ? "zh" : "en"; }
    // Share of the pixels inside `r` within 0.12 of `colour`, on a grid of 4 pixels.
    double Share(const PngImage& img, const UiRect& r, glm::vec3 colour) const {
        const glm::ivec2 a = Pixel(img, r.min), b = Pixel(img, r.max);
        int in = 0, all = 0;
        for (int y = b.y; y < a.y; y += 4)
            for (int x = a.x; x < b.x; x += 4, ++all)
                in += glm::distance(Colour(img, {x, y}), colour) < 0.12f;
        return all ? double(in) / all : 0.0;
    }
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
    const UiRect banner = Rect(*hud_.objective.root, shown);
    EXPECT_GT(BrightPixels(shown, banner), 300) << "the objective text draws white";
    EXPECT_LT(banner.max.y, Rect(*hud_.countdown->gameObject().Parent(), shown).min.y);
}

TEST_F(HudPictureTest, EachPanelCoversTheMiddleInItsColour) {
    struct Case {
        Handle<GameObject> root;
        const char* path;  // to the panel's face, from the panel root
        const char* file;
    };
    const Case cases[] = {
        {hud_.completed.root, "Panel", "hud_completed.png"},
        {hud_.failed.root, "BackGround", "hud_failed.png"},
        {hud_.pause.root, "BackGround", "hud_pause.png"},
        {hud_.help.root, "Board", "hud_help.png"},
        {hud_.fuel.root, "BackGround", "hud_fuel.png"},
        {hud_.freeCash.root, "BackGround", "hud_free_cash.png"},
        {hud_.videoNotice.root, "BackGround", "hud_video_notice.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        GameObject& root = *c.root;
        engine_->clock.timeScale = 1.0;  // each opens over a running game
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

// The fuel panel with 250 coins: as it opens, after two steps, and after the refused
// third, then the free-cash offer over it (saying no video is available) and the notice
// over both; in both languages.
TEST_F(HudPictureTest, FuelPanelStepsRefusalOfferAndNotice) {
    for (const char* language : {"Chinese", "English"}) {
        SCOPED_TRACE(language);
        Reload(language);
        ProgressStore::Instance().SetInt(progress_keys::kPlayerEarning, 250);
        const std::string s = Suffix(language);
        ASSERT_TRUE(ui::PressButton(*engine_, "Fuel"));
        Text& amount = *hud_.fuel.dialog->fuelFillingText;
        const PngImage opened = Frame("fuel_open_" + s + ".png", 0.1);
        const int zero = BrightPixels(opened, Rect(amount.gameObject(), opened));
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(ui::PressButton(*engine_, "Plus"));
        const PngImage stepped = Frame("fuel_two_steps_" + s + ".png", 0.1);
        const int two = BrightPixels(stepped, Rect(amount.gameObject(), stepped));
        ASSERT_TRUE(ui::PressButton(*engine_, "Plus"));
        const PngImage refused = Frame("fuel_refused_" + s + ".png", 0.1);
        const int max = BrightPixels(refused, Rect(amount.gameObject(), refused));
        EXPECT_GT(two, zero) << "200 draws wider than 0";
        EXPECT_GT(max, two) << "Max 200 draws wider than 200";

        ASSERT_TRUE(ui::PressButton(*engine_, "FreeCash"));
        const PngImage offer = Frame("free_cash_" + s + ".png", 0.1);
        GameObject& offerFace = *hud_.freeCash.root->FindChild("BackGround");
        EXPECT_GT(Share(offer, Rect(offerFace, offer), glm::vec3(offerFace.GetComponent<Image>()->color)), 0.4);
        // No videos on this host: the watch button is drawn dimmed, not in its own colour
        // as "Close" is in its.
        for (const char* name : {"Watch", "Close"}) {
            GameObject& face = *offerFace.FindChild(name);
            const double own = Share(offer, Rect(face, offer), glm::vec3(face.GetComponent<Image>()->color));
            if (std::string(name) == "Watch") EXPECT_LT(own, 0.2) << name;
            else EXPECT_GT(own, 0.4) << name;
        }
        hud_.videoNotice.root->SetActive(true);
        const PngImage notice = Frame("video_notice_" + s + ".png", 0.5);
        GameObject& noticeFace = hud_.videoNotice.background->gameObject();
        const UiRect r = Rect(noticeFace, notice);
        EXPECT_GT(r.Size().x, 600.0f) << "scaled in to full size";
        EXPECT_GT(Share(notice, r, glm::vec3(noticeFace.GetComponent<Image>()->color)), 0.4);
    }
}

// The how-to-play overlay at 0 s, at the coupling (4.1 s) and at the end (10.1 s): the
// red marker under the waiting trailer, then the green one; the red cab of the truck
// at its start, at the trailer and at the drop point. In both languages.
TEST_F(HudPictureTest, HowToPlayAtItsMarks) {
    const glm::vec3 red{0.92f, 0.12f, 0.10f}, green{0.10f, 0.85f, 0.25f}, cab{0.80f, 0.16f, 0.14f};
    for (const char* language : {"Chinese", "English"}) {
        SCOPED_TRACE(language);
        Reload(language);
        HowToPlay& tutorial = *hud_.help.dialog;
        GameObject& cabObject = *tutorial.truck->gameObject().FindChild("Cab");
        hud_.help.root->SetActive(true);
        struct Mark {
            double at;  // seconds after the previous mark
            const char* name;
            bool redShown;
        };
        for (const Mark& m : {Mark{0.0, "0s", true}, Mark{4.1, "4_1s", false}, Mark{6.0, "10s", false}}) {
            SCOPED_TRACE(m.name);
            for (int i = 0; i < int(m.at * 60.0 + 0.5); ++i) engine_->Step(1.0 / 60.0);
            if (m.at > 4.0) engine_->Step(1.0 / 60.0);  // just past the coupling
            engine_->Step(0.0);  // draw what the frame holds
            const PngImage img = Capture(std::string("tutorial_") + m.name + "_" + Suffix(language) + ".png");
            EXPECT_GT(Share(img, Rect(cabObject, img), cab), 0.3) << "the cab draws where the truck is";
            const UiRect pick = Rect(tutorial.pickPoint->gameObject(), img);
            EXPECT_EQ(Share(img, pick, red) > 0.2, m.redShown);
            if (!m.redShown) {
                EXPECT_GT(Share(img, Rect(tutorial.dropPoint->gameObject(), img), green), 0.2);
            }
        }
    }
}

// An icon turns with its widget: the steering wheel's one upward-free spoke, turned a
// quarter, points up above the hub, where the upright wheel shows nothing.
TEST_F(HudPictureTest, IconsTurnWithTheirWidget) {
    GameObject& wheel = hud_.canvas->CreateChild("TurnedWheel");
    wheel.AddComponent<RectTransform>([](RectTransform& r) {
        r.anchorMin = r.anchorMax = glm::vec2(0.0f);
        r.anchoredPosition = {640.0f, 360.0f};
        r.sizeDelta = glm::vec2(200.0f);
    });
    wheel.AddComponent<Image>([](Image& i) {
        i.color = glm::vec4(0.0f);
        i.icon = "wheel";
    });
    const glm::vec2 aboveHub{640.0f, 360.0f + 0.3f * 0.6f * 200.0f};  // 0.3 of the icon's size up
    const PngImage upright = Frame("icon_upright.png", 0.05);
    wheel.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    const PngImage turned = Frame("icon_turned.png", 0.05);
    EXPECT_LT(glm::distance(Colour(upright, Pixel(upright, aboveHub)), kBackdrop), 0.1f);
    EXPECT_GT(glm::length(Colour(turned, Pixel(turned, aboveHub))), 1.6f) << "the spoke draws white";
}

}  // namespace
}  // namespace hh
