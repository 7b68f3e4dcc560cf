/*
 * Checks how a window's place and size pass through UserSettings into the next start's settings,
 * and how a WindowRequest overrides them. The steps of the first test share one settings object,
 * so each builds on what was remembered before.
 */
#include "game/scenes/window_memory.h"

#include <gtest/gtest.h>

#include "engine/store/user_settings.h"

namespace hh {
namespace {

TEST(WindowMemory, TheLastWindowComesBackAndTheCommandLineWins) {
    UserSettings s;
    RememberWindow(false, 40, 60, 1600, 900, s);
    WindowSettings w = RememberedWindow({}, s);
    EXPECT_EQ(w.width, 1600);
    EXPECT_EQ(w.height, 900);
    EXPECT_EQ(w.x, 40);
    EXPECT_EQ(w.y, 60);
    EXPECT_FALSE(w.fullscreen);

    WindowRequest sized;
    sized.sizeGiven = true;
    sized.width = 800;
    sized.height = 600;
    w = RememberedWindow(sized, s);
    EXPECT_EQ(w.width, 800);
    EXPECT_EQ(w.x, -1);  // a new size is centred, not put where the old one was

    // Leaving in fullscreen keeps the window's own size for next time.
    RememberWindow(true, 0, 0, 2560, 1440, s);
    w = RememberedWindow({}, s);
    EXPECT_TRUE(w.fullscreen);
    EXPECT_EQ(w.width, 1600);
    WindowRequest windowed;
    windowed.windowed = true;
    EXPECT_FALSE(RememberedWindow(windowed, s).fullscreen);
}

TEST(WindowMemory, ADamagedSizeIsIgnoredAsAPair) {
    // One bad side discards both: 100x900 comes back as 1280x720, not as 1280x900. The cases cover
    // a width too small, a zero height, a width too large and negative values.
    struct Case { int w, h; } cases[] = {{100, 900}, {1600, 0}, {99999, 900}, {-5, -5}};
    for (const Case& c : cases) {
        UserSettings s;
        s.SetInt("window.width", c.w);
        s.SetInt("window.height", c.h);
        const WindowSettings w = RememberedWindow({}, s);
        EXPECT_EQ(w.width, 1280) << c.w << "x" << c.h;
        EXPECT_EQ(w.height, 720) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace hh
