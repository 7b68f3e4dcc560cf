#pragma once
// A test with a real window and the GL renderer drawing into it (run under xvfb-run;
// the test is skipped without a display, and fails when a display is set but the
// window cannot open), and the read-back of a drawn frame.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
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
        if (!window_) return;
        StartEngine();
    }
    void TearDown() override {
        engine_.reset();
        window_.reset();
        SDL_Quit();
    }

    // A fixed-size window; skips the test when there is no display at all. With a
    // display set (xvfb-run) a window that does not open is a failure: a skip there
    // would pass the suite without a single picture drawn. Leaves window_ null when
    // the test is not to go on.
    void OpenWindow() {
        const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
        if (SDL_Init(SDL_INIT_EVENTS) != 0) {
            if (display) FAIL() << "no SDL: " << SDL_GetError();
            GTEST_SKIP() << "no SDL: " << SDL_GetError();
        }
        try {
            WindowSettings ws;
            ws.resizable = false;
            ws.width = windowSize_.x;
            ws.height = windowSize_.y;
            window_ = std::make_unique<RenderWindow>(ws);
        } catch (const WindowError& e) {
            if (display) FAIL() << "a display is set but no window opens: " << e.what();
            GTEST_SKIP() << "no display for pictures (run under xvfb-run): " << e.what();
        }
    }
    // An engine whose renderer draws into the window.
    void StartEngine() {
        engine_ = std::make_unique<Engine>();
        renderer_ = &engine_->AddSystem<GlRenderer>(*window_, FontLocator::Find());
    }
    // The frame as last drawn, also saved as the PNG `saveAs` beside the test binary
    // (not in the current directory, which may be the source tree).
    PngImage Capture(const std::string& saveAs) {
        PngImage img;
        EXPECT_TRUE(renderer_->ReadPixels(img.width, img.height, img.rgba));
        img.Save((BinaryDir() / saveAs).string());
        return img;
    }
    static std::filesystem::path BinaryDir() {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::filesystem::temp_directory_path() : exe.parent_path();
    }

    glm::ivec2 windowSize_{1280, 720};  // set before SetUp for a window of another size
    std::unique_ptr<RenderWindow> window_;
    std::unique_ptr<Engine> engine_;
    GlRenderer* renderer_ = nullptr;
};

}  // namespace hh
