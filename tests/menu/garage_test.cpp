// The garage: start-up, stepping through the trucks, buying, the not-enough-coins offer
// and selecting.

#include <gtest/gtest.h>

#include <limits>

#include "engine/store/localization.h"
#include "engine/ui/focus_scope.h"
#include "game/state/progress_startup.h"
#include "game/widgets/localized_label.h"
#include "game/menu/main_menu.h"
#include "menu/menu_scene_fixture.h"
#include "vehiclekit/vehicle_controller.h"

namespace hh::test {
namespace {

namespace keys = progress_keys;

using Garage = MenuScene;

TEST_F(Garage, FirstRunSetsUpProgressAndShowsTheFirstTruck) {
    OpenMenu();

    EXPECT_EQ(Balance(), 1000);
    EXPECT_EQ(store().GetInt(keys::kRunningFirstTime), 6676);
    EXPECT_TRUE(DebugLog::Contains("Running First Time"));
    EXPECT_EQ(Localization::Of(engine).Current(), "Chinese");
    // The labels were laid out before the language changed and still read Chinese.
    EXPECT_EQ(Obj("Play")->FindChild("Label")->GetComponent<Text>()->text, "开始");
    EXPECT_EQ(Obj("Exit")->FindChild("Label")->GetComponent<Text>()->text, "退出");
    EXPECT_FALSE(GameManager::Instance().isGamePlay);
    EXPECT_EQ(engine.clock.timeScale, 1.0);
    EXPECT_EQ(BalanceText(), "1000");
    EXPECT_TRUE(Shown("MenuButtons"));
    EXPECT_FALSE(Shown("BusSelection"));

    GameObject* truck = menu().DisplayedCopy(0);
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->name, "Voltrak1");
    EXPECT_TRUE(truck->ActiveInHierarchy());
    ASSERT_NE(truck->FindChild("Connector"), nullptr);
    EXPECT_FALSE(truck->FindChild("Connector")->ActiveSelf());
    // A display truck in the menu never takes the player's controls.
    ASSERT_NE(truck->GetComponent<VehicleController>(), nullptr);
    EXPECT_FALSE(truck->GetComponent<VehicleController>()->acceptsPlayerInput);
    // Only the truck on display has a copy.
    for (int i = 1; i < 6; ++i) EXPECT_EQ(menu().DisplayedCopy(i), nullptr) << i;
}

TEST_F(Garage, StartTopsTheBalanceUpToAThousand) {
    for (int32_t coins : {-50, 0, 999, 1000, 1001, 250000}) {
        SCOPED_TRACE(coins);
        ReturningPlayer(coins);
        OpenMenu();
        EXPECT_EQ(Balance(), std::max(coins, 1000));
        EXPECT_EQ(BalanceText(), std::to_string(std::max(coins, 1000)));
    }
    EXPECT_FALSE(DebugLog::Contains("Running First Time"));
}

TEST_F(Garage, OpensOnTheStoredTruckAndOnTruckOneWhenTheSaveIsDamaged) {
    struct Case {
        int32_t stored;
        int shown;
    };
    for (const Case& c : {Case{3, 3}, Case{5, 5}, Case{6, 0}, Case{-1, 0}, Case{17, 0}}) {
        SCOPED_TRACE(c.stored);
        ReturningPlayer();
        store().SetInt(keys::kSelectedVehicle, c.stored);
        OpenMenu();
        EXPECT_EQ(menu().BusIndex(), c.shown);
        ASSERT_NE(menu().DisplayedCopy(c.shown), nullptr);
        EXPECT_EQ(menu().DisplayedCopy(c.shown)->name, "Voltrak" + std::to_string(c.shown + 1));
    }
}

TEST_F(Garage, FirstRunShowsPricesForTrucksTwoToSixAndStopsAtBothEnds) {
    OpenMenu();
    EnterGarage();
    EXPECT_EQ(PriceText(), "已拥有");
    EXPECT_TRUE(Shown(menu().select_bus_button));
    EXPECT_FALSE(Shown(menu().buy_bus_button));
    EXPECT_FALSE(Shown(menu().locked_label));

    // LastBus on the first truck changes nothing.
    ASSERT_TRUE(Press("LastBus"));
    EXPECT_EQ(menu().BusIndex(), 0);
    EXPECT_EQ(PriceText(), "已拥有");
    EXPECT_TRUE(menu().DisplayedCopy(0)->ActiveSelf());

    for (int i = 1; i < 6; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Press("NextBus"));
        EXPECT_EQ(menu().BusIndex(), i);
        EXPECT_EQ(PriceText(), std::to_string(menu().bus_prizes[i]) + "$");
        EXPECT_TRUE(Shown(menu().buy_bus_button));
        EXPECT_FALSE(Shown(menu().select_bus_button));
        EXPECT_TRUE(Shown(menu().locked_label));
        EXPECT_EQ(menu().bus_name_text->text, menu().bus_names[i]);
    }
    GameObject* sixth = menu().DisplayedCopy(5);
    const std::string price = PriceText();
    ASSERT_TRUE(Press("NextBus"));
    EXPECT_EQ(menu().BusIndex(), 5);
    EXPECT_EQ(PriceText(), price);
    EXPECT_TRUE(sixth->ActiveSelf());

    // Back to the first: its price text reads "owned" again.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Press("LastBus"));
    EXPECT_EQ(PriceText(), "已拥有");
    EXPECT_TRUE(Shown(menu().select_bus_button));
}

TEST_F(Garage, CopiesMadeWhileSteppingEitherWayHaveTheirConnectorHidden) {
    ReturningPlayer();
    store().SetInt(keys::TruckLockKey(3), 0);
    store().SetInt(keys::kSelectedVehicle, 3);
    OpenMenu();
    EnterGarage();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Press("LastBus"));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Press("NextBus"));

    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        GameObject* copy = menu().DisplayedCopy(i);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name, "Voltrak" + std::to_string(i + 1));
        EXPECT_FALSE(copy->FindChild("Connector")->ActiveSelf());
        // Only the truck on display is visible; no truck was copied twice.
        EXPECT_EQ(copy->ActiveSelf(), i == 5);
    }
    int copies = 0;
    engine.ActiveScene().ForEachObject([&](GameObject& go) { copies += go.name.rfind("Voltrak", 0) == 0; });
    EXPECT_EQ(copies, 6);
}

// The display trucks are real rigs with bodies and wheels: they must stand still on the
// podium, not sink, roll or slide off it.
TEST_F(Garage, TrucksOnDisplayStandStillOnThePodium) {
    ReturningPlayer();
    UnlockAll();
    OpenMenu();
    EnterGarage();
    const glm::vec3 spot = menu().vehicleSpwanPosition->Position();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            ASSERT_TRUE(Press("NextBus"));
        }
        Wait(2.0);
        const glm::vec3 p = menu().DisplayedCopy(i)->Position();
        EXPECT_NEAR(p.x, spot.x, 0.05f);
        EXPECT_NEAR(p.z, spot.z, 0.05f);
        EXPECT_NEAR(p.y, spot.y, 0.3f);
        EXPECT_GT(menu().DisplayedCopy(i)->Up().y, 0.99f);
    }
}

// An idle garage must be a still picture: once settled, the truck on display is drawn
// at exactly the same pose frame after frame, whatever each frame's length, or the
// renderer redraws the whole menu every frame.
TEST_F(Garage, ASettledDisplayTruckIsDrawnAtExactlyTheSamePose) {
    ReturningPlayer();
    OpenMenu();
    EnterGarage();
    Wait(2.0);
    GameObject& truck = *menu().DisplayedCopy(0);
    PhysicsWorld& physics = *engine.GetSystem<PhysicsWorld>();
    const glm::mat4 before = physics.InterpolatedWorldMatrix(truck);
    for (double dt : {1.0 / 70.0, 1.0 / 50.0, 1.0 / 61.0, 1.0 / 90.0}) {
        engine.Step(dt);
        EXPECT_EQ(physics.InterpolatedWorldMatrix(truck), before) << "frame of " << dt << " s";
    }
}

TEST_F(Garage, BuyingWithTheExactPriceLeavesNothingAndTheNextStartReadsAThousand) {
    ReturningPlayer();
    OpenMenu();
    const int32_t price = menu().bus_prizes[1];
    store().SetInt(keys::kPlayerEarning, price);
    EnterGarage();
    ASSERT_TRUE(Press("NextBus"));
    ASSERT_TRUE(Press("BuyBus"));

    EXPECT_EQ(Balance(), 0);
    EXPECT_EQ(BalanceText(), "0");
    EXPECT_EQ(store().GetInt("Voltrak2"), 0);
    EXPECT_EQ(PriceText(), MenuText("owned"));
    EXPECT_TRUE(Shown(menu().select_bus_button));
    EXPECT_FALSE(Shown(menu().buy_bus_button));
    EXPECT_FALSE(Shown(menu().locked_label));
    // Owned, but not selected until the select control is used.
    EXPECT_EQ(store().GetInt(keys::kSelectedVehicle), 0);
    EXPECT_EQ(GameManager::Instance().vehicle_number, 0);
    EXPECT_FALSE(Shown("NoMoneyPanl"));

    OpenMenu();
    EXPECT_EQ(Balance(), 1000);
}

TEST_F(Garage, TooFewCoinsOffersAVideoAndEachAcceptPaysOnTheReward) {
    host->showsVideos = true;
    ReturningPlayer();
    OpenMenu();
    EnterGarage();
    ASSERT_TRUE(Press("NextBus"));
    const int adsBefore = HookCount("ShowYS");
    ASSERT_TRUE(Press("BuyBus"));

    EXPECT_EQ(HookCount("ShowYS"), adsBefore + 1);
    EXPECT_TRUE(Shown("NoMoneyPanl"));
    EXPECT_EQ(Balance(), 1000);
    EXPECT_EQ(store().GetInt("Voltrak2"), 1);
    EXPECT_TRUE(Shown(menu().buy_bus_button));

    // Accepting twice before the reward asks twice, and the video pays one reward,
    // however often the host reports it.
    ASSERT_TRUE(Press("MoneyYes"));
    ASSERT_TRUE(Press("MoneyYes"));
    EXPECT_EQ(HookCount("ShowVideo"), 2);
    EXPECT_EQ(Balance(), 1000);
    EXPECT_TRUE(Shown("NoMoneyPanl"));
    host->Post("ShowADManager", "RewardCallBack");
    Frames(1);
    EXPECT_EQ(Balance(), 11000);
    EXPECT_EQ(BalanceText(), "11000");
    host->Post("ShowADManager", "RewardCallBack");
    Frames(1);
    EXPECT_EQ(Balance(), 11000);

    // The next accept is a new video with its own reward.
    ASSERT_TRUE(Press("MoneyYes"));
    EXPECT_EQ(HookCount("ShowVideo"), 3);
    host->Post("ShowADManager", "RewardCallBack");
    Frames(1);
    EXPECT_EQ(Balance(), 21000);

    ASSERT_TRUE(Press("MoneyNo"));
    EXPECT_FALSE(Shown("NoMoneyPanl"));
    ASSERT_TRUE(Press("BuyBus"));
    EXPECT_EQ(Balance(), 21000 - menu().bus_prizes[1]);
}

TEST_F(Garage, ARewardAfterTheMenuIsGoneStillPays) {
    host->showsVideos = true;
    ReturningPlayer();
    OpenMenu();
    menu().MoneyYesBtn();
    engine.LoadScene("GamePlay");
    Frames(1);
    host->Post("ShowADManager", "RewardCallBack");
    Frames(1);
    EXPECT_EQ(Balance(), 11000);
}

TEST_F(Garage, SelectingStoresTheTruckAndMovesToLevelSelection) {
    ReturningPlayer();
    store().SetInt("Voltrak3", 0);
    GameManager::Instance().isToBusUnLock = true;
    OpenMenu();
    Wait(1.3);
    ASSERT_TRUE(Shown("BusSelection"));
    ASSERT_TRUE(Press("NextBus"));
    ASSERT_TRUE(Press("NextBus"));
    const int adsBefore = HookCount("ShowYS");
    ASSERT_TRUE(Press("SelectBus"));

    EXPECT_EQ(HookCount("ShowYS"), adsBefore + 1);
    EXPECT_EQ(GameManager::Instance().vehicle_number, 2);
    EXPECT_EQ(store().GetInt(keys::kSelectedVehicle), 2);
    EXPECT_FALSE(GameManager::Instance().isToBusUnLock);
    EXPECT_EQ(Balance(), 1000);
    EXPECT_FALSE(menu().DisplayedCopy(2)->ActiveSelf());  // hidden at once
    Wait(0.5);
    EXPECT_TRUE(Shown("LevelSelection"));
    EXPECT_FALSE(Shown("BusSelection"));
}

// The select control is hidden on a truck for sale, but the operation is public:
// selecting such a truck buys it only when the balance covers a real price. A truck
// without a price (not for sale) is never charged, whatever the balance; a refused
// purchase takes the not-enough-coins path and changes nothing else.
TEST_F(Garage, APurchaseNeverTakesTheBalanceBelowZeroNorChargesATruckNotForSale) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* what;
        int32_t layoutPrice;  // -1: missing from the layout
        int32_t balance;
        bool select;  // through SelectBusButton, else BuyBusButton
        bool bought;
    };
    const Case cases[] = {
        {"select, short of coins", 3000, 1000, true, false},
        {"select, exact balance", 3000, 3000, true, true},
        {"select, not for sale", -1, kMax, true, false},
        {"buy, not for sale", -1, kMax, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReturningPlayer(c.balance);
        const int32_t price = c.layoutPrice;
        engine.RegisterScene("MainMenu", [price](Scene& s) {
            BuildMainMenuScene(s);
            s.FindIncludingInactive("MainMenu")->GetComponent<MainMenu>()->bus_prizes[1] = price;
        });
        OpenMenu();
        EnterGarage();
        ASSERT_TRUE(Press("NextBus"));
        if (price < 0) {
            EXPECT_EQ(PriceText(), MenuText("not_for_sale"));
        }
        host->calls.clear();
        if (c.select) {
            menu().SelectBusButton();
        } else {
            menu().BuyBusButton();
        }
        Wait(0.6);

        EXPECT_GE(Balance(), 0);
        EXPECT_EQ(Balance(), c.bought ? c.balance - price : c.balance);
        EXPECT_EQ(store().GetInt("Voltrak2"), c.bought ? 0 : 1);
        EXPECT_EQ(HookCount("ShowYS"), 1);
        EXPECT_EQ(Shown("NoMoneyPanl"), !c.bought);
        if (c.select) {
            EXPECT_EQ(store().GetInt(keys::kSelectedVehicle), c.bought ? 1 : 0);
            EXPECT_EQ(Shown("LevelSelection"), c.bought);
        }
        ASSERT_TRUE(!Shown("NoMoneyPanl") || Press("MoneyNo"));
    }
}

TEST_F(Garage, EnteringOnATruckForSaleShowsTheMarkerButLeavesPriceAndBuyAsTheyWere) {
    ReturningPlayer();
    store().SetInt(keys::kSelectedVehicle, 2);  // selected before the first-run set-up ran again
    OpenMenu();
    EnterGarage();
    EXPECT_TRUE(Shown(menu().locked_label));
    EXPECT_FALSE(Shown(menu().select_bus_button));
    EXPECT_EQ(PriceText(), MenuText("owned"));
    EXPECT_FALSE(Shown(menu().buy_bus_button));
}

TEST_F(Garage, UnlockOperationsChangeProgressButRefreshNothing) {
    ReturningPlayer();
    store().SetInt(keys::kLevelLocked, 14);
    OpenMenu();
    EnterGarage();
    ASSERT_TRUE(Press("NextBus"));
    const std::string price = PriceText();

    menu().UnlockAll();
    EXPECT_EQ(store().GetInt(keys::kLevelLocked), 9);  // lowered from 14
    for (int i = 1; i < 6; ++i) EXPECT_EQ(store().GetInt(keys::TruckLockKey(i)), 0) << i;
    EXPECT_EQ(PriceText(), price);
    EXPECT_TRUE(Shown(menu().buy_bus_button));
}

// The menu's "watch a video" controls: the garage's offer and the main screen's free
// coins. Without a host that shows videos both say at once that no video is available,
// their watch button dimmed and the keys starting on the other choice; with one, a
// watched video pays 10000 coins and the balance on screen follows.
TEST_F(Garage, WatchAVideoControlsShowTheNoticeWithoutVideosAndPayWithThem) {
    struct Control {
        const char* open;   // the button that brings the offer
        const char* watch;  // the offer's watch button
        bool saysUpFront;   // without videos the offer itself says so, before any press
        const char* panel;  // the offer's panel
        const char* other;  // its other choice, focused first without videos
    };
    for (bool videos : {false, true}) {
        for (const Control& c : {Control{"FreeCash", "Watch", true, "RewardedAdDialog", "Close"},
                                 Control{"BuyBus", "MoneyYes", true, "NoMoneyPanl", "MoneyNo"}}) {
            SCOPED_TRACE(std::string(c.watch) + (videos ? " with videos" : " without videos"));
            host->showsVideos = videos;
            host->calls.clear();
            ReturningPlayer();
            OpenMenu();
            if (std::string(c.open) == "BuyBus") {
                EnterGarage();
                ASSERT_TRUE(Press("NextBus"));
            }
            ASSERT_TRUE(Press(c.open));
            Frames(1);
            const bool upFront = c.saysUpFront && !videos;
            if (c.saysUpFront) {
                EXPECT_EQ(Obj(c.watch)->GetComponent<Button>()->interactable, videos);
                const GameObject* words = std::string(c.open) == "BuyBus"
                                              ? Obj("MoneyYes")->FindChild("Label")
                                              : Obj("RewardedAdDialog")->FindChild("BackGround")->FindChild("Text");
                EXPECT_EQ(words->GetComponent<Text>()->text, MenuText(videos ? "free_cash" : "video_not_available"));
                const FocusScope* scope = Obj(c.panel)->GetComponent<FocusScope>();
                ASSERT_NE(scope, nullptr);
                ASSERT_NE(scope->firstFocus.get(), nullptr);
                EXPECT_EQ(scope->firstFocus->gameObject().name, videos ? c.watch : c.other);
            }
            EXPECT_EQ(Press(c.watch), !upFront) << "a dimmed button takes no press";
            EXPECT_EQ(Shown("VidoeAdNotAvailableDialog"), !videos && !upFront);
            EXPECT_EQ(HookCount("ShowVideo"), videos ? 1 : 0);
            host->Post("ShowADManager", "RewardCallBack");
            Frames(30);
            EXPECT_EQ(Balance(), videos ? 11000 : 1000);
            if (!videos && !upFront) {
                ASSERT_TRUE(Press("Ok"));
                Wait(0.3);
                EXPECT_FALSE(Shown("VidoeAdNotAvailableDialog"));
            } else if (videos) {
                EXPECT_EQ(BalanceText(), "11000");
            }
        }
    }
}

}  // namespace
}  // namespace hh::test
