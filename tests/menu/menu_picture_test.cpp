// The menu's panels as drawn, under a real GL context (run under xvfb-run; skipped
// without a display). Each picture is written beside the test binary as
// menu_<panel>.png to be looked at.

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/font_locator.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/png_image.h"
#include "engine/render/render_window.h"
#include "engine/input/headless_input.h"
#include "engine/store/localization.h"
#include "engine/store/progress_store.h"
#include "engine/store/user_settings.h"
#include "engine/ui/ui.h"
#include "game/menu/main_menu.h"
#include "game/state/game_manager.h"
#include "game/state/progress_keys.h"
#include "pictures/game_picture_fixture.h"

namespace hh {
namespace {

// Share of the pixels in a rectangle (fractions of the picture) that are near black.
double DarkShare(const PngImage& img, float x0, float y0, float x1, float y1) {
    int dark = 0, all = 0;
    for (int y = int(y0 * img.height); y < int(y1 * img.height); ++y)
        for (int x = int(x0 * img.width); x < int(x1 * img.width); ++x) {
            const uint8_t* p = img.At(x, y);
            dark += p[0] + p[1] + p[2] < 30;
            ++all;
        }
    return all ? double(dark) / all : 0.0;
}

// Mean absolute difference per channel in a rectangle of two pictures.
double Change(const PngImage& a, const PngImage& b, float x0, float y0, float x1, float y1) {
    double sum = 0;
    int all = 0;
    for (int y = int(y0 * a.height); y < int(y1 * a.height); ++y)
        for (int x = int(x0 * a.width); x < int(x1 * a.width); ++x) {
            for (int c = 0; c < 3; ++c) sum += std::abs(a.At(x, y)[c] - b.At(x, y)[c]);
            all += 3;
        }
    return all ? sum / all : 0.0;
}

class MenuPictureTest : public GamePictureFixture {
protected:
    void SetUp() override {
        GamePictureFixture::SetUp();
        if (!window_) return;
        BootIntoMenu();
    }
    void TearDown() override {
        GamePictureFixture::TearDown();
        ProgressStore::OpenInMemory();
        UserSettings::OpenInMemory();
    }

    PngImage Picture(const std::string& panel) {
        engine_->Step(1.0 / 60.0);
        return Capture("menu_" + panel + ".png");
    }
    bool Press(const std::string& name) { return ui::PressButton(*engine_, name); }
};

TEST_F(MenuPictureTest, PanelsAndTheBlackScreenBetweenThem) {
    if (!window_) return;
    // The window lets the screen sleep until the menu asks it to stay awake.
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    StepSeconds(0.5);
    ASSERT_TRUE(engine_->ScreenKeptAwake());
    window_->KeepAwake(engine_->ScreenKeptAwake());
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    const PngImage main = Picture("main");

    ASSERT_TRUE(Press("Play"));
    StepSeconds(0.3);
    // At full black the whole screen is dark, the interface included.
    EXPECT_GT(DarkShare(Picture("black"), 0.0f, 0.0f, 1.0f, 1.0f), 0.97);

    StepSeconds(1.2);
    ASSERT_TRUE(Press("NextBus"));
    StepSeconds(0.2);
    const PngImage garage = Picture("garage");
    // The veil of the main screen is gone and the garage controls are up.
    EXPECT_GT(Change(main, garage, 0.0f, 0.0f, 1.0f, 1.0f), 8.0);

    ASSERT_TRUE(Press("BuyBus"));
    StepSeconds(0.1);
    Picture("not_enough_coins");
    ASSERT_TRUE(Press("MoneyNo"));
    ASSERT_TRUE(Press("LastBus"));
    ASSERT_TRUE(Press("SelectBus"));
    StepSeconds(1.4);
    const PngImage levels = Picture("levels");
    // The level grid covers the truck in the middle of the screen.
    EXPECT_GT(Change(garage, levels, 0.3f, 0.3f, 0.7f, 0.7f), 15.0);

    engine_->FindObjectOfType<MainMenu>()->ExitGame();
    StepSeconds(0.4);
    Picture("exit");
}

// Share of the pixels in a rectangle that are the loading bar's green.
double GreenShare(const PngImage& img, float x0, float y0, float x1, float y1) {
    int green = 0, all = 0;
    for (int y = int(y0 * img.height); y < int(y1 * img.height); ++y)
        for (int x = int(x0 * img.width); x < int(x1 * img.width); ++x) {
            const uint8_t* p = img.At(x, y);
            green += p[1] > 140 && p[0] < 90 && p[2] < 120;
            ++all;
        }
    return all ? double(green) / all : 0.0;
}

// Every panel of the finished menu, in both languages: the main screen, the garage on
// an owned and on a locked truck, level selection with four levels open, the settings
// panel with the desktop's default notices, then with every notice the host offers,
// and the loading screen half way.
TEST_F(MenuPictureTest, EveryPanelInEnglishAndInChinese) {
    if (!window_) return;
    for (const char* language : {"English", "Chinese"}) {
        SCOPED_TRACE(language);
        const std::string tag = std::string("_") + (std::string(language) == "English" ? "en" : "zh");
        ProgressStore::OpenInMemory();
        UserSettings::OpenInMemory();
        ProgressStore& store = ProgressStore::Instance();
        store.SetInt(progress_keys::kRunningFirstTime, 6676);
        store.SetInt(progress_keys::kPlayerEarning, 2500);
        store.SetInt(progress_keys::kLevelLocked, 3);
        for (int i = 1; i < 6; ++i) store.SetInt(progress_keys::TruckLockKey(i), 1);
        engine_->LoadScene("MainMenu");
        StepSeconds(0.2);
        ASSERT_TRUE(Press(language));  // the main screen's language control
        StepSeconds(0.3);
        // The focus ring stands on "Play" from the start; the notice of the language
        // just chosen shows at the top.
        const PngImage main = Picture("main" + tag);
        auto* keys = engine_->GetSystem<HeadlessInput>();
        ASSERT_NE(keys, nullptr);
        ASSERT_NE(keys->Focus().Focused(), nullptr);
        EXPECT_EQ(keys->Focus().Focused()->gameObject().name, "Play");
        keys->Focus().Clear();
        StepSeconds(0.1);
        EXPECT_GT(Change(main, Picture("main_no_ring" + tag), 0.35f, 0.65f, 0.65f, 0.86f), 1.0);

        ASSERT_TRUE(Press("Play"));
        StepSeconds(1.5);
        Picture("garage_owned" + tag);
        ASSERT_TRUE(Press("NextBus"));
        StepSeconds(0.3);
        const PngImage locked = Picture("garage_locked" + tag);
        ASSERT_TRUE(Press("LastBus"));
        ASSERT_TRUE(Press("SelectBus"));
        StepSeconds(1.4);
        Picture("levels" + tag);

        ASSERT_TRUE(Press("Back"));
        StepSeconds(1.4);
        ASSERT_TRUE(Press("Back"));
        StepSeconds(1.4);
        ASSERT_TRUE(Press("Settings"));
        StepSeconds(0.2);
        const PngImage settings = Picture("settings" + tag);
        EXPECT_GT(Change(main, settings, 0.3f, 0.2f, 0.7f, 0.8f), 10.0);
        ASSERT_TRUE(Press("Close"));
        UserSettings::Current().SetString("host.ServiceEmail", "help@hitchhaul.example");
        UserSettings::Current().SetString("host.MoreGames", "https://hitchhaul.example/games");
        UserSettings::Current().SetString("host.RateUs", "https://hitchhaul.example/rate");
        ASSERT_TRUE(Press("Settings"));
        StepSeconds(0.2);
        Picture("notices" + tag);
        ASSERT_TRUE(Press("Close"));
        StepSeconds(0.2);
        Picture("main_rate_us" + tag);

        ASSERT_TRUE(Press("Play"));
        StepSeconds(1.4);
        ASSERT_TRUE(Press("SelectBus"));
        StepSeconds(1.4);
        ASSERT_TRUE(Press("Level3"));
        StepSeconds(2.5);
        const PngImage loading = Picture("loading" + tag);
        // The bar (820 wide, centred 45 below the middle) is green up to half way.
        const float y0 = (360.0f + 45.0f - 8.0f) / 720.0f, y1 = (360.0f + 45.0f + 8.0f) / 720.0f;
        const float left = (640.0f - 410.0f) / 1280.0f, mid = 0.5f, right = (640.0f + 410.0f) / 1280.0f;
        EXPECT_GT(GreenShare(loading, left + 0.02f, y0, mid - 0.03f, y1), 0.9);
        EXPECT_LT(GreenShare(loading, mid + 0.03f, y0, right - 0.02f, y1), 0.05);
        (void)locked;
    }
}

}  // namespace
}  // namespace hh
