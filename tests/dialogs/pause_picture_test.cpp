// The pause menu and the control settings panel as drawn (Xvfb with Mesa; skipped
// without a display), in English and Chinese: the menu with its keyboard focus ring,
// the settings panel with each style chosen, and the driving screen's steering widget
// after it. The frames are saved beside the test binary as pause_*.png, settings_*.png
// and driving_*.png.

#include <gtest/gtest.h>

#include "engine/input/headless_input.h"
#include "engine/render/camera.h"
#include "engine/render/png_image.h"
#include "engine/store/localization.h"
#include "engine/store/progress_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/dialogs/settings_dialog.h"
#include "game/widgets/localized_label.h"
#include "game/scenes/gameplay_hud.h"
#include "game/state/game_manager.h"
#include "game/state/game_texts.h"
#include "dialogs/hud_picture_fixture.h"
#include "vehiclekit/kit_settings.h"
#include "vehiclekit/vehicle_controls.h"

namespace hh {
namespace {

class PausePictureTest : public HudPictureFixture {
protected:
    void SetUp() override {
        HudPictureFixture::SetUp();
    }
    void TearDown() override {
        HudPictureFixture::TearDown();
    }
    void Start(const char* language) {
        StartIn(language);
        input_ = &engine_->AddSystem<HeadlessInput>();
        ShowHud([](Scene& s) {
            s.CreateObject("VehicleControls").AddComponent<VehicleControls>([](VehicleControls& c) {
                c.noTiltSensorText = MenuText("tilt_no_sensor");  // as the gameplay scene sets it
            });
        });
        engine_->Step(7.0);  // the objective banner has come and gone
    }
    glm::vec3 Colour(const PngImage& img, glm::vec2 canvasPoint) const {
        const glm::vec2 pixels(img.width, img.height);
        const glm::vec2 k = pixels / hud_.canvas->GetComponent<Canvas>()->CanvasSize(pixels);
        const uint8_t* c = img.At(int(canvasPoint.x * k.x), int(pixels.y - canvasPoint.y * k.y));
        return glm::vec3(c[0], c[1], c[2]) / 255.0f;
    }
    static bool Golden(glm::vec3 c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.5f; }
    static bool White(glm::vec3 c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }

    HeadlessInput* input_ = nullptr;
};

TEST_F(PausePictureTest, MenuSettingsAndTheSteeringWidgetInBothLanguages) {
    if (!window_) return;
    for (const auto& [language, tag] : {std::pair{"English", "en"}, std::pair{"Chinese", "zh"}}) {
        SCOPED_TRACE(language);
        Start(language);
        const std::string suffix = std::string("_") + tag + ".png";

        hud_.pause.root->SetActive(true);
        GameObject& resume = *hud_.pause.root->FindChild("BackGround")->FindChild("Resume");
        input_->Focus().Focus(*resume.GetComponent<Button>());
        const PngImage menu = Frame("pause_menu" + suffix);
        const UiRect r = Rect(resume, menu);
        // The focus ring is a white outline, unlike the gold of a chosen option.
        EXPECT_TRUE(White(Colour(menu, {r.Center().x, r.max.y + 7.0f}))) << "the focus ring above Resume";
        EXPECT_FALSE(White(Colour(menu, {r.Center().x, r.max.y + 20.0f})));
        const glm::vec3 face = Colour(menu, r.min + glm::vec2(20.0f, 10.0f));
        EXPECT_GT(face.g, face.r + 0.3f) << "Resume is green";
        EXPECT_LT(glm::length(Colour(menu, {20.0f, 360.0f})), 0.7f * glm::length(kBackdrop)) << "the game is shaded";

        struct Style {
            const char* button;
            const char* widget;  // the driving screen's steering widget
            const char* file;
        };
        const Style styles[] = {{"Steering", "SteeringWheel", "wheel"},
                                {"Buttons", "Left", "buttons"},
                                {"Accelerometer", "TiltIndicator", "tilt"}};
        GameObject& row = *hud_.settings.root->FindChild("BackGround")->FindChild("Options");
        for (const Style& s : styles) {
            SCOPED_TRACE(s.button);
            engine_->clock.timeScale = 0.0001;  // over the paused game
            hud_.pause.root->SetActive(true);
            hud_.settings.root->SetActive(true);
            hud_.settings.dialog->Buttons(s.button);
            const PngImage panel = Frame(std::string("settings_") + s.file + suffix, 0.1);
            // Gold between each option's face and the highlighter's edge, and a tick at
            // the corner: only the chosen one.
            for (const Style& other : styles) {
                const UiRect o = Rect(*row.FindChild(other.button), panel);
                EXPECT_EQ(Golden(Colour(panel, {o.min.x - 4.0f, o.Center().y})), &other == &s) << other.button;
                const glm::vec3 corner = Colour(panel, o.max + glm::vec2(3.0f, 21.0f));  // the disc, off its check
                EXPECT_EQ(corner.g > corner.r + 0.3f && corner.g > corner.b + 0.2f, &other == &s)
                    << other.button << ": the green tick";
            }

            hud_.settings.root->SetActive(false);
            hud_.pause.root->SetActive(false);
            engine_->clock.timeScale = 1.0;
            const PngImage driving = Frame(std::string("driving_") + s.file + suffix);
            for (const Style& other : styles) {
                GameObject* w = engine_->Find(other.widget);
                EXPECT_EQ(w != nullptr, &other == &s) << other.widget;
                if (w && &other == &s) {
                    const UiRect wr = Rect(*w, driving);
                    EXPECT_GT(glm::distance(Colour(driving, wr.Center() + glm::vec2(0.0f, -wr.Size().y * 0.3f)), kBackdrop),
                              0.05f)
                        << "drawn over the view";
                }
            }
        }
        engine_.reset();
    }
}

}  // namespace
}  // namespace hh

namespace hh {
namespace {

// Over the paused game the world only crawls: it is not drawn again every frame for
// changes of a hair, while the menu's own changes (the focus moving) still are.
TEST_F(PausePictureTest, ThePausedWorldIsNotRedrawnEveryFrameButTheMenuIs) {
    if (!window_) return;
    Start("English");
    hud_.pause.root->SetActive(true);
    Frame("pause_still.png", 0.5);
    ASSERT_DOUBLE_EQ(engine_->clock.timeScale, 0.0001);
    GameObject& camera = engine_->FindObjectOfType<Camera>()->gameObject();
    camera.localPosition.x += 1e-5f;  // drawn once: the last picture was taken at normal speed
    engine_->Step(1.0 / 60.0);
    int drawn = 0;
    for (int i = 0; i < 120; ++i) {
        camera.localPosition.x += 1e-5f;  // what the crawling clock moves
        engine_->Step(1.0 / 60.0);
        drawn += renderer_->FrameDrawn();
    }
    EXPECT_EQ(drawn, 0) << "two seconds of a crawling world";

    GameObject& settings = *hud_.pause.root->FindChild("BackGround")->FindChild("Settings");
    input_->Focus().Focus(*settings.GetComponent<Button>());
    engine_->Step(1.0 / 60.0);
    EXPECT_TRUE(renderer_->FrameDrawn()) << "the focus moved";
    engine_->Step(1.0 / 60.0);
    EXPECT_FALSE(renderer_->FrameDrawn());

    hud_.pause.root->SetActive(false);  // back to normal speed: the world is drawn as it moves
    engine_->clock.timeScale = 1.0;
    engine_->Step(1.0 / 60.0);
    camera.localPosition.x += 1e-5f;
    engine_->Step(1.0 / 60.0);
    EXPECT_TRUE(renderer_->FrameDrawn());
}

}  // namespace
}  // namespace hh
