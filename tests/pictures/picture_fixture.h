#pragma once
// A test with a real window and the GL renderer drawing into it (run under xvfb-run;
// the test is skipped without a display), and the read-back of a drawn frame.

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/font_locator.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/png_image.h"
#include "engine/render/render_window.h"

namespace hh {

class PictureFixture : public ::testing::Test {
protected:
    void SetUp() override {
        OpenWindow();
        if (IsSkipped()) return;
        StartEngine();
    }
    void TearDown() override {
        engine_.reset();
        window_.reset();
        SDL_Quit();
    }

    // A fixed-size window; skips the test when there is no display.
    void OpenWindow() {
        if (SDL_Init(SDL_INIT_EVENTS) != 0) GTEST_SKIP() << "no SDL: " << SDL_GetError();
        try {
            WindowSettings ws;
            ws.resizable = false;
            window_ = std::make_unique<RenderWindow>(ws);
        } catch (const WindowError& e) {
            GTEST_SKIP() << "no display for pictures (run under xvfb-run): " << e.what();
        }
    }
    // An engine whose renderer draws into the window.
    void StartEngine() {
        engine_ = std::make_unique<Engine>();
        renderer_ = &engine_->AddSystem<GlRenderer>(*window_, FontLocator::Find());
    }
    // The frame as last drawn, also saved as the PNG `saveAs` beside the test binary.
    PngImage Capture(const std::string& saveAs) {
        PngImage img;
        EXPECT_TRUE(renderer_->ReadPixels(img.width, img.height, img.rgba));
        img.Save(saveAs);
        return img;
    }

    std::unique_ptr<RenderWindow> window_;
    std::unique_ptr<Engine> engine_;
    GlRenderer* renderer_ = nullptr;
};

}  // namespace hh
