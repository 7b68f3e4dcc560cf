// Moves between the menu's panels behind the black screen, the level buttons, starting
// a level, the Escape key, the exit dialog and the unlock offer.

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/menu/exit_dialog.h"
#include "game/widgets/menu_widgets.h"
#include "game/menu/un_lock_bus_dialog.h"
#include "menu/menu_scene_fixture.h"

namespace hh::test {
namespace {

namespace keys = progress_keys;

using Navigation = MenuScene;

// Reads how opaque the black screen is: 0 is clear, 1 hides everything. The Image component is
// used unchecked, so it must be present on the object.
float BlackAlpha(MainMenu& m) { return m.black_image->GetComponent<Image>()->color.a; }

// One move is checked on both sides of each change, with the waits adding up from the press on
// Play. Full black comes between 0.24 and 0.26 s, the panels swap between 0.48 and 0.52, the truck
// appears between 0.63 and 0.67, and the black goes between 1.23 and 1.27.
TEST_F(Navigation, PlayFadesToBlackShowsTheGarageThenTheTruckThenClears) {
    ReturningPlayer();
    OpenMenu();
    // Leave the garage once, so the truck on display is hidden as it is after a visit.
    EnterGarage();
    ASSERT_TRUE(Press("Back"));
    Wait(1.3);
    ASSERT_TRUE(Shown("MenuButtons"));
    ASSERT_FALSE(menu().DisplayedCopy(0)->ActiveSelf());
    // The first visit already pressed Play, so the recorded hooks and the flag are reset here.
    // Otherwise the checks below could pass on what that earlier press left behind.
    host->calls.clear();
    GameManager::Instance().isFromMainMenu = false;

    ASSERT_TRUE(Press("Play"));
    // No frame has run since the press, so the hook, the flag and the black screen must all come
    // from the press itself. Comparing the whole list also rules out any second hook.
    EXPECT_EQ(host->calls, std::vector<std::string>{"ShowYS"});
    EXPECT_TRUE(GameManager::Instance().isFromMainMenu);
    EXPECT_TRUE(Shown("BlackImage"));

    Wait(0.24);
    EXPECT_LT(BlackAlpha(menu()), 1.0f);
    Wait(0.02);  // 0.26
    EXPECT_FLOAT_EQ(BlackAlpha(menu()), 1.0f);
    // The screen is already fully black, yet the old panel is still up: the swap happens later,
    // where the player cannot see it.
    Wait(0.22);  // 0.48
    EXPECT_FALSE(Shown("BusSelection"));
    EXPECT_TRUE(Shown("MenuButtons"));
    Wait(0.04);  // 0.52
    EXPECT_TRUE(Shown("BusSelection"));
    EXPECT_FALSE(Shown("MenuButtons"));
    EXPECT_FALSE(Shown("MainBackGround"));
    // The truck is not part of the panel swap. It stays hidden when the garage opens and follows
    // about 0.15 s later.
    EXPECT_FALSE(menu().DisplayedCopy(0)->ActiveSelf());
    Wait(0.11);  // 0.63
    EXPECT_FALSE(menu().DisplayedCopy(0)->ActiveSelf());
    Wait(0.04);  // 0.67
    EXPECT_TRUE(menu().DisplayedCopy(0)->ActiveSelf());
    Wait(0.56);  // 1.23
    EXPECT_TRUE(Shown("BlackImage"));
    EXPECT_GT(BlackAlpha(menu()), 0.0f);
    Wait(0.04);  // 1.27
    EXPECT_FALSE(Shown("BlackImage"));
    EXPECT_FLOAT_EQ(BlackAlpha(menu()), 0.0f);
}

// Every move arrives at 0.5 s and clears the black screen at 1.25 s.
TEST_F(Navigation, EachMoveArrivesHalfASecondInAndClearsAtOneAndAQuarter) {
    struct Case {
        const char* name;
        const char* press;
        const char* arrives;
        const char* leaves;
    };
    // The order matters: the menu is opened once and each row starts on the panel where the row
    // before it ended. Both "Back" rows press the same name, and the panel on show decides where
    // it leads.
    const Case cases[] = {
        {"garage to levels", "SelectBus", "LevelSelection", "BusSelection"},
        {"levels to garage", "Back", "BusSelection", "LevelSelection"},
        {"garage to main screen", "Back", "MenuButtons", "BusSelection"},
        {"main screen to garage", "Play", "BusSelection", "MenuButtons"},
    };
    ReturningPlayer();
    OpenMenu();
    EnterGarage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Press(c.press));
        Wait(0.48);
        EXPECT_TRUE(Shown(c.leaves));
        EXPECT_FALSE(Shown(c.arrives));
        Wait(0.04);
        EXPECT_TRUE(Shown(c.arrives));
        EXPECT_FALSE(Shown(c.leaves));
        // 0.48 + 0.04 + 0.71 gives 1.23 s, just before the black screen goes. After the last wait
        // it is gone, and the next row can press its button.
        Wait(0.71);  // 1.23
        EXPECT_TRUE(Shown("BlackImage"));
        Wait(0.04);
        EXPECT_FALSE(Shown("BlackImage"));
    }
}

TEST_F(Navigation, BackToTheGarageShowsTheTruckAndItsSelectControl) {
    ReturningPlayer();
    OpenMenu();
    EnterLevels();
    // The truck has to be hidden behind the level grid first, or finding it active after Back
    // would prove nothing.
    EXPECT_FALSE(menu().DisplayedCopy(0)->ActiveSelf());
    ASSERT_TRUE(Press("Back"));
    Wait(1.3);
    EXPECT_TRUE(menu().DisplayedCopy(0)->ActiveSelf());
    EXPECT_TRUE(Shown(menu().select_bus_button));
}

// The number of open buttons is the stored level plus one, held between 1 and 15: 9 opens ten,
// 1000 opens all fifteen, and -3 still opens the first.
TEST_F(Navigation, LevelButtonsOpenUpToTheStoredLevel) {
    struct Case {
        int32_t levelLocked;
        int open;  // buttons open, from the first
    };
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{9, 10}, Case{14, 15}, Case{1000, 15}, Case{-3, 1}}) {
        SCOPED_TRACE(c.levelLocked);
        ReturningPlayer();
        store().SetInt(keys::kLevelLocked, c.levelLocked);
        // Emptied before each load, so the number looked for below must have been logged by this
        // opening and not by an earlier case.
        DebugLog::Clear();
        OpenMenu();
        EXPECT_TRUE(DebugLog::Contains(std::to_string(c.levelLocked)));
        ASSERT_EQ(menu().game_levels.size(), 15u);
        for (int i = 0; i < 15; ++i) {
            GameObject& level = *menu().game_levels[i];
            EXPECT_EQ(level.name, "Level" + std::to_string(i + 1));
            EXPECT_EQ(level.GetComponent<Button>()->interactable, i < c.open) << i;
            EXPECT_EQ(level.FindChild("Locked")->ActiveSelf(), i >= c.open) << i;
        }
    }
}

TEST_F(Navigation, ChoosingALevelLoadsTheGameFiveSecondsLater) {
    ReturningPlayer();
    // A stored 4 opens Level1 to Level5, which makes Level6 the first locked button and leaves
    // Level3 free to choose.
    store().SetInt(keys::kLevelLocked, 4);
    OpenMenu();
    EnterLevels();
    host->calls.clear();
    EXPECT_FALSE(Press("Level6"));  // still locked
    ASSERT_TRUE(Press("Level3"));

    // The refused press on Level6 came after the list was cleared, so this exact match also shows
    // that a locked level calls no hook.
    EXPECT_EQ(host->calls, std::vector<std::string>{"ShowStartGame"});
    // Missions count from zero while button names count from one, so Level3 is mission 2.
    EXPECT_EQ(GameManager::Instance().mission_no, 2);
    EXPECT_FALSE(Shown("LevelSelection"));
    EXPECT_TRUE(Shown("LoadingScreen"));
    Wait(0.36);
    EXPECT_FLOAT_EQ(Obj("LoadingScreen")->GetComponent<CanvasGroup>()->alpha, 1.0f);

    // Whatever happens on screen meanwhile, the game starts on time.
    input->TapKey(Key::Escape);
    // 0.36 + 4.6 gives 4.96 s, still in the menu; the next 0.05 s crosses the five second mark.
    Wait(4.6);  // 4.96
    EXPECT_EQ(engine.ActiveSceneName(), "MainMenu");
    Wait(0.05);
    EXPECT_EQ(engine.ActiveSceneName(), "GamePlay");
    EXPECT_EQ(GameManager::Instance().mission_no, 2);
}

// Escape (or the gamepad's B) goes back one screen from every screen and closes every
// panel; only on the main screen does it ask whether to leave the game.
TEST_F(Navigation, EscapeGoesBackOneScreenAndAsksToLeaveOnlyOnTheMainScreen) {
    struct Case {
        const char* from;
        std::function<void()> go;
        const char* lands;    // shown afterwards (and the screen left, hidden)
        bool exitDialog;      // the exit dialog is open afterwards
        bool pad;             // B on a gamepad rather than Escape
    };
    auto openSettings = [this] { ASSERT_TRUE(Press("Settings")); };
    // The returning player's 1000 coins do not cover the second truck, so trying to buy it brings
    // up the panel about missing money.
    auto noMoney = [this] {
        EnterGarage();
        ASSERT_TRUE(Press("NextBus"));
        ASSERT_TRUE(Press("BuyBus"));
    };
    const Case cases[] = {
        {"MenuButtons", [] {}, "MenuButtons", true, false},
        {"BusSelection", [this] { EnterGarage(); }, "MenuButtons", false, false},
        {"LevelSelection", [this] { EnterLevels(); }, "BusSelection", false, true},
        {"SettingsPanel", openSettings, "MenuButtons", false, false},
        {"EraseDialog",
         [&] {
             openSettings();
             ASSERT_TRUE(Press("EraseProgress"));
         },
         "SettingsPanel", false, false},
        {"NoMoneyPanl", noMoney, "BusSelection", false, true},
        {"VidoeAdNotAvailableDialog",
         [&] {
             noMoney();
             // No videos on this host: the offer is dimmed, and a press that still
             // reaches it brings the notice.
             ASSERT_FALSE(Press("MoneyYes"));
             menu().MoneyYesBtn();
         },
         "NoMoneyPanl", false, false},
        {"RewardedAdDialog", [this] { ASSERT_TRUE(Press("FreeCash")); }, "MenuButtons", false, false},
        {"ExitDialog", [this] { ASSERT_TRUE(Press("Exit")); }, "MenuButtons", false, false},
    };
    host->answers["AccountDeletion"] = "local";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // Progress is reset and the menu loaded again for each case, so no panel left open by one
        // case can affect the next.
        ReturningPlayer();
        OpenMenu();
        c.go();
        Wait(0.3);
        ASSERT_TRUE(Shown(c.from));
        // The exit dialog may be open beforehand only in the case that starts from it; elsewhere,
        // finding it open later must be the result of going back.
        ASSERT_EQ(Shown("ExitDialog"), std::string(c.from) == "ExitDialog");

        if (c.pad) {
            input->ConnectGamepad();
            // The button is held for one frame so that the menu can see it, then released so that
            // the next gamepad case begins with a new press.
            input->PressButton(GamepadButton::East);
            Frames(1);
            input->ReleaseButton(GamepadButton::East);
        } else {
            input->TapKey(Key::Escape);
        }
        Wait(1.3);  // a move between panels, or a panel shrinking away
        EXPECT_TRUE(Shown(c.lands));
        // On the main screen the dialog opens over the buttons, which stay up, so there is no
        // screen left behind to check.
        if (std::string(c.from) != c.lands) {
            EXPECT_FALSE(Shown(c.from));
        }
        EXPECT_EQ(Shown("ExitDialog"), c.exitDialog);
        if (c.exitDialog) {
            EXPECT_TRUE(Shown("ExitBackground"));
            EXPECT_FLOAT_EQ(Obj("ExitDialog")->FindChild("BackGround")->localScale.x, 1.0f);
        }
    }
    // Dismissed, then opened by the exit control: the dialog comes without its backdrop.
    menu().ExitGame();
    EXPECT_TRUE(Shown("ExitDialog"));
    EXPECT_FALSE(Shown("ExitBackground"));
}

TEST_F(Navigation, EscapeDuringTheLoadingWaitDoesNothing) {
    ReturningPlayer();
    OpenMenu();
    EnterLevels();
    ASSERT_TRUE(Press("Level1"));
    input->TapKey(Key::Escape);
    // Half a second is well inside the five second loading wait, so the menu scene is still there
    // to be examined.
    Wait(0.5);
    EXPECT_FALSE(Shown("ExitDialog"));
    EXPECT_TRUE(Shown("LoadingScreen"));
    EXPECT_FALSE(Shown("BusSelection"));
}

TEST_F(Navigation, NoShrinksTheDialogAndHidesItAndItGrowsBackNextTime) {
    ReturningPlayer();
    host->answers["RateUs"] = "https://example.org/hitch-and-haul";
    OpenMenu();
    // This reference stays usable to the end because the test loads no other scene after taking
    // it.
    GameObject& panel = *Obj("ExitDialog")->FindChild("BackGround");
    ASSERT_TRUE(Press("Exit"));  // the dialog only, and its own pop-in
    EXPECT_TRUE(Shown("ExitDialog"));
    EXPECT_FALSE(Shown("ExitBackground"));
    Wait(0.26);
    EXPECT_FLOAT_EQ(panel.localScale.x, 1.0f);

    ASSERT_TRUE(Press("No"));
    // The panel shrinks from full size to 0.3 in about a quarter of a second. At 0.12 s it is part
    // way and still shown; at 0.26 s it has been hidden.
    Wait(0.12);
    EXPECT_TRUE(Shown("ExitDialog"));
    EXPECT_GT(panel.localScale.x, 0.3f);
    EXPECT_LT(panel.localScale.x, 1.0f);
    Wait(0.14);
    EXPECT_FALSE(Shown("ExitDialog"));
    EXPECT_FLOAT_EQ(panel.localScale.x, 0.3f);

    ASSERT_TRUE(Press("Exit"));
    Wait(0.12);
    // Being below full size here shows that the dialog grows again from its shrunken state on a
    // second opening, and does not jump to full size.
    EXPECT_LT(panel.localScale.x, 1.0f);
    Wait(0.14);
    EXPECT_FLOAT_EQ(panel.localScale.x, 1.0f);

    ASSERT_TRUE(Press("RateUs"));  // opens the game's page and leaves the dialog up
    EXPECT_EQ(host->opened, std::vector<std::string>{"https://example.org/hitch-and-haul"});
    EXPECT_TRUE(Shown("ExitDialog"));
    EXPECT_FALSE(engine.QuitRequested());
    ASSERT_TRUE(Press("Yes"));
    EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(Navigation, TheUnlockOfferReopensTheMenuInTheGarageOnTheFirstTruck) {
    ReturningPlayer();
    // The helper locked trucks 1 to 5 by index, so index 4 is unlocked again before it is stored
    // as the selected one.
    store().SetInt(keys::TruckLockKey(4), 0);
    store().SetInt(keys::kSelectedVehicle, 4);
    engine.RegisterScene("Offer", [](Scene& s) {
        GameObject& canvas = s.CreateObject("Canvas");
        menu_widgets::ScreenCanvas(canvas);
        BuildUnLockBusDialog(canvas).SetActive(true);
    });
    engine.LoadScene("Offer");
    Frames(1);
    ASSERT_TRUE(Press("Close"));
    EXPECT_FALSE(Shown("UnLockBusDialog"));
    // Close only hides the dialog, so the same object can be shown again to try its other button.
    Obj("UnLockBusDialog")->SetActive(true);
    ASSERT_TRUE(Press("UnLockBus"));
    Frames(1);

    ASSERT_EQ(engine.ActiveSceneName(), "MainMenu");
    EXPECT_TRUE(GameManager::Instance().isToBusUnLock);
    EXPECT_EQ(menu().BusIndex(), 0);
    Wait(0.52);
    EXPECT_TRUE(Shown("BusSelection"));
    // The garage displays index 0 while the saved choice is still 4: showing the first truck must
    // not overwrite the player's selection.
    EXPECT_EQ(store().GetInt(keys::kSelectedVehicle), 4);
}

}  // namespace
}  // namespace hh::test
