#pragma once
// The picture suites' shared pieces: a scene shown under the game's renderer, the
// gameplay scene as the game boots it, the pixels two pictures differ in, and two small
// scenes (a plain background under an empty canvas; something of each kind drawn).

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

namespace hh::test {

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
inline Box Difference(const PngImage& a, const PngImage& b) {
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

// A camera showing a plain `background` and an empty canvas over it.
inline GameObject& CanvasOverPlainBackground(Scene& s, glm::vec3 background) {
    GameObject& cam = s.CreateObject("Main Camera");
    cam.AddComponent<Camera>([&](Camera& c) {
        c.clearMode = CameraClear::SolidColor;
        c.backgroundColor = glm::vec4(background, 1.0f);
    });
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    return canvas;
}

// A box on the ground under the sky, a label and a panel: something of each kind the
// renderer draws.
inline void StillScene(Scene& s) {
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

}  // namespace hh::test
