#pragma once
// A picture test of the gameplay interface alone: a scene "Hud" with a camera clearing
// to a plain backdrop in place of the 3D view, and the gameplay HUD built over it.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/store/localization.h"
#include "engine/store/progress_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/scenes/gameplay_hud.h"
#include "game/state/game_manager.h"
#include "game/state/game_texts.h"
#include "pictures/picture_fixture.h"

namespace hh {

class HudPictureFixture : public PictureFixture {
protected:
    static constexpr glm::vec3 kBackdrop{0.30f, 0.55f, 0.35f};  // a grassy stand-in for the 3D view

    // The window and a fresh game state; the engine starts, with the game's texts, in
    // the language the test chooses (StartIn).
    void SetUp() override {
        OpenWindow();
        if (!window_) return;
        ProgressStore::OpenInMemory();
    }
    void TearDown() override {
        PictureFixture::TearDown();
        Localization().SetCurrent("English");  // the choice is kept in the store, not the engine
    }
    void StartIn(const char* language) {
        StartEngine();
        Localization& texts = Localization::Of(*engine_);
        LoadGameTexts(texts);
        texts.SetCurrent(language);
    }
    // Registers and loads the scene; `before` adds what the HUD looks for as it is built.
    // The countdown reads "01:37".
    void ShowHud(const std::function<void(Scene&)>& before = nullptr) {
        engine_->RegisterScene("Hud", [this, before](Scene& s) {
            s.CreateObject("Main Camera").AddComponent<Camera>([](Camera& c) {
                c.clearMode = CameraClear::SolidColor;
                c.backgroundColor = glm::vec4(kBackdrop, 1.0f);
            });
            if (before) before(s);
            hud_ = BuildGameplayHud(s);
        });
        engine_->LoadScene("Hud");
        hud_.countdown->text = "01:37";
    }
    // Steps `seconds` of 1/60 s frames and returns the last one as drawn.
    PngImage Frame(const std::string& saveAs, double seconds = 0.5) {
        for (int i = 0; i < int(seconds * 60.0); ++i) engine_->Step(1.0 / 60.0);
        return Capture(saveAs);
    }
    // Where `go` lies on the canvas of the picture `img`.
    UiRect Rect(const GameObject& go, const PngImage& img) const {
        const glm::vec2 size = hud_.canvas->GetComponent<Canvas>()->CanvasSize(glm::vec2(img.width, img.height));
        return go.GetComponent<RectTransform>()->WorldRect(size);
    }

    GameplayHud hud_;
};

}  // namespace hh
