// The interface as drawn: Chinese glyphs inside their button, opacity groups and
// pressed buttons, and boxes of every shape blended once with no seams.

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

// A panel scaling in shrinks its label whole: the word keeps its one line at every
// scale (laid out at the panel's full size), never breaking inside the narrow box.
TEST_F(PictureTest, TextOnAScalingPanelShrinksWithoutRewrapping) {
    Show([](Scene& s) {
        GameObject& canvas = CanvasOverPlainBackground(s, glm::vec3(0.1f, 0.1f, 0.12f));
        GameObject& panel = canvas.CreateChild("Panel");
        panel.AddComponent<RectTransform>([](RectTransform& r) { r.sizeDelta = glm::vec2(600.0f, 300.0f); });
        GameObject& label = panel.CreateChild("Label");
        label.AddComponent<RectTransform>([](RectTransform& r) { r.sizeDelta = glm::vec2(330.0f, 80.0f); });
        label.AddComponent<Text>([](Text& t) {
            t.text = "Settings menu";
            t.fontSize = 48.0f;
            t.color = glm::vec4(1.0f);
        });
    });
    GameObject* panel = engine_->Find("Panel");
    Text* text = engine_->Find("Label")->GetComponent<Text>();
    auto glyphsAt = [&](float scale) {
        panel->localScale = glm::vec3(scale);
        text->text = "Settings menu";
        const PngImage with = Frame("picture_scaled_text.png");
        text->text.clear();
        const PngImage without = Frame("picture_scaled_text_blank.png");
        return Difference(with, without);
    };
    const Box full = glyphsAt(1.0f);
    ASSERT_GT(full.count, 300);
    const int fullW = full.x1 - full.x0, fullH = full.y1 - full.y0;
    for (float scale : {0.3f, 0.5f, 0.8f}) {
        SCOPED_TRACE(scale);
        const Box small = glyphsAt(scale);
        ASSERT_FALSE(small.Empty());
        // One line, as at full size: as wide and as tall as the full one, scaled.
        EXPECT_NEAR(small.x1 - small.x0, fullW * scale, 0.1f * fullW + 4.0f);
        EXPECT_NEAR(small.y1 - small.y0, fullH * scale, 0.15f * fullH + 4.0f);
    }
}

}  // namespace
}  // namespace hh
