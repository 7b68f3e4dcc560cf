// The menu driven by the keyboard alone and by a gamepad alone: the focus walks each
// panel's controls and is shown on one (on "Play" from the start), Enter / A presses
// it, Escape / B goes back one screen, and keys pressed while a panel closes or a move
// runs are not lost.

#include <gtest/gtest.h>

#include <functional>

#include "game/widgets/localized_label.h"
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
    // Escape on the main screen opens the exit dialog with "No" focused; Enter closes it
    // again and the focus goes back to where it was.
    void EscapeAndStay() {
        const std::string before = Focused();
        Tap(Key::Escape);
        EXPECT_TRUE(Shown("ExitDialog"));
        EXPECT_EQ(Focused(), "No");
        EXPECT_TRUE(Shown("MenuButtons"));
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
    EXPECT_EQ(Focused(), "Play");  // the ring is there from the start
    EscapeAndStay();
    Tap(Key::Return);  // the first Enter presses Play
    EXPECT_TRUE(menu().Moving());
    Wait(1.3);
    ASSERT_TRUE(Shown("BusSelection"));
    EXPECT_EQ(Focused(), "SelectBus") << "the ring came along to the garage";

    Tap(Key::Right);
    ASSERT_EQ(Focused(), "NextBus");
    Tap(Key::Return);
    EXPECT_EQ(menu().BusIndex(), 1);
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

    EXPECT_EQ(Focused(), "Level1");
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

// The ring stands on Play when the menu opens, unless the last press was the mouse or
// a finger: then the first key shows it.
TEST_F(MenuByKeys, TheRingStartsOnPlayUnlessTheMouseWasUsedLast) {
    struct Case {
        const char* lastPress;
        std::function<void()> press;
        const char* ring;
    };
    const Case cases[] = {
        {"none yet", [] {}, "Play"},
        {"a key", [this] { Tap(Key::Space); }, "Play"},
        {"a gamepad button", [this] {
             input->ConnectGamepad();
             Pad(GamepadButton::North);
         }, "Play"},
        {"the mouse", [this] {
             input->FingerDown(0, {5.0f, 5.0f});
             Frames(1);
             input->FingerUp(0, {5.0f, 5.0f});
             Frames(1);
         }, "(none)"},
    };
    ReturningPlayer();
    engine.RegisterScene("Before", [](Scene& s) { s.CreateObject("Nothing"); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastPress);
        engine.LoadScene("Before");
        Frames(1);
        c.press();
        OpenMenu();
        EXPECT_EQ(Focused(), c.ring);
        Tap(Key::Return);
        EXPECT_EQ(menu().Moving(), std::string(c.ring) == "Play") << "the first Enter presses Play";
        EXPECT_EQ(Focused(), "Play");
    }
}

TEST_F(MenuByKeys, SettingsAndTheEraseConfirmationByGamepad) {
    ReturningPlayer();
    host->answers["AccountDeletion"] = "local";
    OpenMenu();
    input->ConnectGamepad();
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

    Pad(GamepadButton::East);  // B: back to the main screen, as Escape
    EXPECT_FALSE(Shown("SettingsPanel"));
    EXPECT_TRUE(Shown("MenuButtons"));
    EXPECT_FALSE(Shown("ExitDialog"));
    EXPECT_EQ(Focused(), "Settings");
    Pad(GamepadButton::East);  // and on the main screen, the exit dialog
    EXPECT_TRUE(Shown("ExitDialog"));
    EXPECT_EQ(Focused(), "No");
}

TEST_F(MenuByKeys, TheMainScreenWalksSensiblyBetweenPlayTheRowBelowAndTheLanguages) {
    ReturningPlayer();
    OpenMenu();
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
    // Up from the row at the bottom goes back to Play, the free coins button included.
    for (const char* below : {"Settings", "Exit", "FreeCash"}) {
        SCOPED_TRACE(below);
        input->Focus().Focus(*Obj(below)->GetComponent<Button>());
        Tap(Key::Up);
        EXPECT_EQ(Focused(), "Play");
    }
}

// Choosing a language from the keys changes every word at once, which a player who
// pressed Enter by mistake might not read: a notice in the new language says so.
TEST_F(MenuByKeys, ALanguageChosenByKeySaysSoInTheNewLanguage) {
    ReturningPlayer();
    Localization::Of(engine).SetCurrent("English");
    OpenMenu();
    EXPECT_FALSE(Shown("LanguageNotice"));
    Tap(Key::Up);
    Tap(Key::Right);
    ASSERT_EQ(Focused(), "Chinese");
    Tap(Key::Return);
    Frames(1);
    EXPECT_EQ(Localization::Of(engine).Current(), "Chinese");
    ASSERT_TRUE(Shown("LanguageNotice"));
    const std::string said = Obj("LanguageNotice")->FindChild("Text")->GetComponent<Text>()->text;
    EXPECT_EQ(said, "语言：中文");
    // It stands clear of the title, its subtitle and the buttons that changed it, on a
    // wide window and a narrow one.
    for (glm::vec2 pixels : {glm::vec2(1280.0f, 720.0f), glm::vec2(1024.0f, 768.0f)}) {
        SCOPED_TRACE(pixels.x);
        const GameObject* root = Obj("LanguageNotice");
        while (!root->GetComponent<Canvas>()) root = root->Parent();
        const glm::vec2 size = root->GetComponent<Canvas>()->CanvasSize(pixels);
        auto rect = [&](GameObject* go) { return go->GetComponent<RectTransform>()->WorldRect(size); };
        const UiRect notice = rect(Obj("LanguageNotice"));
        EXPECT_GE(notice.min.x, 0.0f);
        EXPECT_LE(notice.max.x, size.x);
        GameObject* buttons = Obj("MenuButtons");
        for (GameObject* other : {buttons->FindChild("TitlePlate"), buttons->FindChild("Subtitle"),
                                  buttons->FindChild("Language")->FindChild("English"),
                                  buttons->FindChild("Language")->FindChild("Chinese")}) {
            SCOPED_TRACE(other->name);
            const UiRect r = rect(other);
            EXPECT_TRUE(notice.max.x <= r.min.x || notice.min.x >= r.max.x || notice.max.y <= r.min.y ||
                        notice.min.y >= r.max.y);
        }
    }
    Wait(MainMenu::kLanguageNoticeSeconds + 0.1);
    EXPECT_FALSE(Shown("LanguageNotice"));

    Tap(Key::Left);
    ASSERT_EQ(Focused(), "English");
    Tap(Key::Return);
    Frames(1);
    EXPECT_EQ(Obj("LanguageNotice")->FindChild("Text")->GetComponent<Text>()->text, "Language: English");
    EXPECT_TRUE(Shown("LanguageNotice"));
    Localization::Of(engine).SetCurrent("English");
}

// Keys pressed while a panel shrinks away or the screen is black between panels act on
// the panel that comes up, not on nothing.
TEST_F(MenuByKeys, KeysRightAfterAPanelClosesOrDuringAMoveAreNotLost) {
    ReturningPlayer();
    OpenMenu();
    ASSERT_EQ(Focused(), "Play");
    Tap(Key::Escape);
    ASSERT_TRUE(Shown("ExitDialog"));
    Tap(Key::Escape);  // closes it: it shrinks for a quarter of a second
    EXPECT_TRUE(Shown("ExitDialog"));
    Tap(Key::Down);  // at once, while it shrinks
    EXPECT_TRUE(Focused() == "Settings" || Focused() == "Exit") << Focused();
    Tap(Key::Up);
    ASSERT_EQ(Focused(), "Play");

    // Into the garage and straight back: arrows 0.3 s apart across the move.
    Tap(Key::Return);
    Wait(1.3);
    ASSERT_TRUE(Shown("BusSelection"));
    Tap(Key::Escape);  // back to the main screen, behind the black screen
    EXPECT_TRUE(menu().Moving());
    Wait(0.3);
    Tap(Key::Down);  // the screen is black: kept for the main screen
    Wait(0.3);
    ASSERT_TRUE(Shown("MenuButtons"));
    EXPECT_TRUE(Focused() == "Settings" || Focused() == "Exit") << Focused();
    const std::string afterDown = Focused();
    Tap(Key::Up);  // the black screen is still fading: the main screen has the keys
    EXPECT_EQ(Focused(), "Play");
    Tap(Key::Escape);
    EXPECT_TRUE(Shown("ExitDialog")) << "after " << afterDown;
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

// Short of coins on the keys: the not-enough-coins panel rings what can be pressed. On
// a host without videos that is "MoneyNo" (the offer says none is available, dimmed),
// so the first Enter closes the panel; a phone host whose video is ready rings the
// offer, and one whose video comes while the panel is open turns the offer on.
TEST_F(MenuByKeys, NotEnoughCoinsRingsWhatCanBePressed) {
    for (bool videos : {false, true}) {
        SCOPED_TRACE(videos ? "with videos" : "without videos");
        host->showsVideos = videos;
        ReturningPlayer();
        OpenMenu();
        Tap(Key::Return);
        Wait(1.3);
        ASSERT_TRUE(Shown("BusSelection"));
        ASSERT_TRUE(WalkTo("NextBus", Key::Right));
        Tap(Key::Return);
        Tap(Key::Down);
        ASSERT_EQ(Focused(), "BuyBus");
        Tap(Key::Return);
        ASSERT_TRUE(Shown("NoMoneyPanl"));
        Frames(1);
        EXPECT_EQ(Focused(), videos ? "MoneyYes" : "MoneyNo");
        const int asked = HookCount("ShowVideo");
        Tap(Key::Return);
        EXPECT_EQ(HookCount("ShowVideo"), asked + (videos ? 1 : 0));
        EXPECT_EQ(Shown("NoMoneyPanl"), videos) << "without videos the first Enter says no thanks";
        EXPECT_FALSE(Shown("VidoeAdNotAvailableDialog"));
    }
    // A video that becomes ready while the panel is open: the offer turns on.
    host->showsVideos = false;
    ASSERT_TRUE(Shown("NoMoneyPanl"));
    Tap(Key::Escape);
    Wait(0.3);
    Tap(Key::Return);  // BuyBus again
    ASSERT_TRUE(Shown("NoMoneyPanl"));
    Frames(1);
    EXPECT_FALSE(Obj("MoneyYes")->GetComponent<Button>()->interactable);
    host->showsVideos = true;
    Frames(1);
    EXPECT_TRUE(Obj("MoneyYes")->GetComponent<Button>()->interactable);
    EXPECT_EQ(Obj("MoneyYes")->FindChild("Label")->GetComponent<Text>()->text, MenuText("free_cash"));
}

}  // namespace
}  // namespace hh::test
