// The menu driven by the keyboard alone and by a gamepad alone: the focus walks each
// panel's controls and is shown on one, Enter / A presses it, Escape / B opens the
// exit dialog on every panel.

#include <gtest/gtest.h>

#include "menu/menu_scene_fixture.h"

namespace hh::test {
namespace {

namespace keys = progress_keys;

class MenuByKeys : public MenuScene {
protected:
    void Tap(Key k) {
        input->TapKey(k);
        Frames(1);
    }
    void Pad(GamepadButton b) {
        input->PressButton(b);
        Frames(1);
        input->ReleaseButton(b);
        Frames(1);
    }
    // Taps `k` until `name` has the focus; false after a dozen taps.
    bool WalkTo(const std::string& name, Key k) {
        for (int i = 0; i < 12 && Focused() != name; ++i) Tap(k);
        return Focused() == name;
    }
    bool WalkTo(const std::string& name, GamepadButton b) {
        for (int i = 0; i < 12 && Focused() != name; ++i) Pad(b);
        return Focused() == name;
    }
    std::string Focused() {
        Button* b = input->Focus().Focused();
        return b && b->IsFocused() ? b->gameObject().name : std::string("(none)");
    }
    // Escape opens the exit dialog with "No" focused; Enter closes it again and the
    // focus goes back to where it was.
    void EscapeAndStay(const char* panel) {
        SCOPED_TRACE(panel);
        const std::string before = Focused();
        Tap(Key::Escape);
        EXPECT_TRUE(Shown("ExitDialog"));
        EXPECT_EQ(Focused(), "No");
        EXPECT_TRUE(Shown(panel));  // no step back between panels
        Tap(Key::Return);
        Wait(0.3);
        EXPECT_FALSE(Shown("ExitDialog"));
        EXPECT_EQ(Focused(), before);
    }
};

TEST_F(MenuByKeys, MainScreenToGarageBuySelectLevelAndLoadingByKeysOnly) {
    ReturningPlayer(5000);
    store().SetInt(keys::kLevelLocked, 1);
    OpenMenu();
    EXPECT_EQ(Focused(), "(none)");  // no ring until a key is used
    Tap(Key::Return);
    EXPECT_EQ(Focused(), "Play");
    EscapeAndStay("MenuButtons");
    Tap(Key::Return);
    Wait(1.3);
    ASSERT_TRUE(Shown("BusSelection"));

    Tap(Key::Right);
    EXPECT_EQ(Focused(), "SelectBus");
    Tap(Key::Right);
    ASSERT_EQ(Focused(), "NextBus");
    Tap(Key::Return);
    EXPECT_EQ(menu().BusIndex(), 1);
    EscapeAndStay("BusSelection");
    Tap(Key::Down);
    ASSERT_EQ(Focused(), "BuyBus");
    Tap(Key::Return);
    EXPECT_EQ(Balance(), 5000 - menu().bus_prizes[1]);
    EXPECT_EQ(store().GetInt("Voltrak2"), 0);
    // The buy control gave way to the select control in the same place, focus and all.
    Frames(1);
    ASSERT_EQ(Focused(), "SelectBus");
    Tap(Key::Return);
    EXPECT_EQ(store().GetInt(keys::kSelectedVehicle), 1);
    Wait(1.3);
    ASSERT_TRUE(Shown("LevelSelection"));

    Tap(Key::Down);
    EXPECT_EQ(Focused(), "Level1");
    EscapeAndStay("LevelSelection");
    Tap(Key::Right);
    ASSERT_EQ(Focused(), "Level2");
    Tap(Key::Right);
    EXPECT_EQ(Focused(), "Level1");  // locked levels are not reachable: it wraps round
    Tap(Key::Right);
    ASSERT_EQ(Focused(), "Level2");
    Tap(Key::Return);
    EXPECT_TRUE(Shown("LoadingScreen"));
    EXPECT_EQ(GameManager::Instance().mission_no, 1);
    Wait(5.0);
    EXPECT_EQ(engine.ActiveSceneName(), "GamePlay");
}

TEST_F(MenuByKeys, SettingsAndTheEraseConfirmationByGamepad) {
    ReturningPlayer();
    host->answers["AccountDeletion"] = "local";
    OpenMenu();
    input->ConnectGamepad();
    Pad(GamepadButton::DPadRight);
    EXPECT_EQ(Focused(), "Play");
    ASSERT_TRUE(WalkTo("Settings", GamepadButton::DPadDown));
    Pad(GamepadButton::South);
    ASSERT_TRUE(Shown("SettingsPanel"));
    EXPECT_EQ(Focused(), "Close");

    ASSERT_TRUE(WalkTo("EraseProgress", GamepadButton::DPadUp));
    Pad(GamepadButton::South);
    ASSERT_TRUE(Shown("EraseDialog"));
    EXPECT_EQ(Focused(), "EraseNo");  // the safe answer first
    Pad(GamepadButton::South);
    EXPECT_FALSE(Shown("EraseDialog"));
    EXPECT_EQ(Balance(), 1000);

    Pad(GamepadButton::East);  // B: the exit dialog, as Escape
    EXPECT_TRUE(Shown("ExitDialog"));
    EXPECT_EQ(Focused(), "No");
    Pad(GamepadButton::South);
    Wait(0.3);
    EXPECT_FALSE(Shown("ExitDialog"));
    EXPECT_TRUE(Shown("SettingsPanel"));

    ASSERT_TRUE(WalkTo("Close", GamepadButton::DPadDown));
    Pad(GamepadButton::South);
    EXPECT_TRUE(Shown("MenuButtons"));
    EXPECT_EQ(Focused(), "Settings");
}

TEST_F(MenuByKeys, DownFromTheLanguagesInTheCornerGoesToPlay) {
    ReturningPlayer();
    OpenMenu();
    Tap(Key::Return);
    ASSERT_EQ(Focused(), "Play");
    Tap(Key::Up);
    ASSERT_EQ(Focused(), "English");
    Tap(Key::Down);
    EXPECT_EQ(Focused(), "Play") << "not the free coins button below the languages";
    Tap(Key::Up);
    Tap(Key::Right);
    ASSERT_EQ(Focused(), "Chinese");
    Tap(Key::Down);
    EXPECT_EQ(Focused(), "Play");
    Tap(Key::Down);
    EXPECT_TRUE(Focused() == "Settings" || Focused() == "Exit") << Focused();
}

TEST_F(MenuByKeys, AFingerOrTheMouseTakesTheRingAway) {
    ReturningPlayer();
    OpenMenu();
    Tap(Key::Down);
    ASSERT_NE(Focused(), "(none)");
    input->FingerDown(0, {5.0f, 5.0f});
    Frames(1);
    input->FingerUp(0, {5.0f, 5.0f});
    Frames(1);
    EXPECT_EQ(Focused(), "(none)");
}

}  // namespace
}  // namespace hh::test
