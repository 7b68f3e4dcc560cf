// The window loop is one frame a call: a host that owns the loop (a browser's animation
// frames) drives the same step the desktop loop does, and learns from it when the game
// is over.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/sdl_input.h"
#include "engine/platform/window_loop.h"
#include "picture_fixture.h"

namespace hh {
namespace {

class WindowLoopTest : public PictureFixture {
protected:
    // A loop over the fixture's window and engine that counts the frames it stepped.
    WindowLoop& MakeLoop(WindowLoopSettings settings) {
        SdlInput& input = engine_->AddSystem<SdlInput>();
        loop_ = std::make_unique<WindowLoop>(*window_, *engine_, *renderer_, input, settings);
        loop_->afterStep = [this](Engine&) { ++framesStepped_; };
        return *loop_;
    }
    // Calls Step until it says the game is over; returns how many calls said go on.
    int StepUntilOver(WindowLoop& loop) {
        int goOn = 0;
        while (loop.Step()) {
            ++goOn;
            if (goOn > 100) break;  // a loop that never ends fails below
        }
        return goOn;
    }

    std::unique_ptr<WindowLoop> loop_;
    int framesStepped_ = 0;
};

TEST_F(WindowLoopTest, APictureRunStepsItsFramesThenEndsWithThePictureSaved) {
    if (!window_) return;
    const std::filesystem::path picture = BinaryDir() / "window_loop_picture.png";
    std::filesystem::remove(picture);
    WindowLoopSettings settings;
    settings.picturePath = picture.string();
    settings.pictureFrames = 5;
    WindowLoop& loop = MakeLoop(settings);

    EXPECT_EQ(StepUntilOver(loop), 4) << "the fifth frame saves the picture and ends the run";
    EXPECT_EQ(framesStepped_, 5);
    EXPECT_EQ(loop.ExitCode(), 0);
    EXPECT_EQ(loop.WaitBeforeNextFrame(), WindowLoop::Clock::duration::zero()) << "a picture run never waits";
    PngImage saved;
    ASSERT_TRUE(saved.Load(picture.string()));
    EXPECT_EQ(saved.width, window_->DrawableWidth());
    EXPECT_EQ(saved.height, window_->DrawableHeight());

    EXPECT_FALSE(loop.Step()) << "an ended loop stays ended";
    EXPECT_EQ(framesStepped_, 5);
}

TEST_F(WindowLoopTest, PlayEndsAtTheFrameAfterTheGameAsksToQuit) {
    if (!window_) return;
    WindowLoop& loop = MakeLoop(WindowLoopSettings{});
    loop.afterStep = [this](Engine& e) {
        if (++framesStepped_ == 3) e.Quit();
    };
    EXPECT_EQ(StepUntilOver(loop), 3);
    EXPECT_EQ(framesStepped_, 3) << "no frame is stepped once the game asked to quit";
    EXPECT_EQ(loop.ExitCode(), 0);
}

}  // namespace
}  // namespace hh
