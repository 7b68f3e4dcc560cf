// The fuel panel, the free-cash offer and the video-not-available notice on the
// gameplay screen: steps, refusals and charges against the stored balance, the time
// scales they set, and what every "watch a video" control does with and without a
// host that can show videos.

#include "engine/input/headless_input.h"
#include "engine/ui/button.h"
#include "game/dialogs/fuel_dialog_script.h"
#include "engine/ui/text.h"
#include "game/dialogs/rewarded_ad_dialog.h"
#include "game/widgets/localized_label.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace hh::test {
namespace {

class CoinPanelsTest : public GameplayScene {
protected:
    CoinPanelsTest() : input(engine.AddSystem<HeadlessInput>()) {}
    void SetUp() override { Load(); }

    // One key, pressed and let go over two frames.
    void Tap(Key key) {
        input.PressKey(key);
        StepFrames(1);
        input.ReleaseKey(key);
        StepFrames(1);
    }

    void SetCoins(int32_t coins) { ProgressStore::Instance().SetInt(progress_keys::kPlayerEarning, coins); }
    // Opens the fuel panel the way a player does, with its button on the screen.
    void OpenFuel() {
        ASSERT_TRUE(ui::PressButton(engine, "Fuel"));
        ASSERT_TRUE(Shown(hud.fuel.root));
    }
    void Press(const char* name, int times = 1) {
        for (int i = 0; i < times; ++i) ASSERT_TRUE(ui::PressButton(engine, name)) << name;
    }
    std::string BalanceText() const { return hud.fuel.dialog->userEarningText->text; }
    std::string AmountText() const { return hud.fuel.dialog->fuelFillingText->text; }
    int RefillSounds() const {
        int n = 0;
        for (const auto& p : audio.Plays()) n += p.clipName.find("fuel_refill") != std::string::npos;
        return n;
    }
    double Scale() const { return engine.clock.timeScale; }

    HeadlessInput& input;
};

// ---- the fuel panel -----------------------------------------------------------------------

TEST_F(CoinPanelsTest, WithTwoHundredFiftyCoinsTwoStepsAreSoldAndFillChargesThemOnce) {
    SetCoins(250);
    OpenFuel();
    EXPECT_EQ(BalanceText(), "$250");
    EXPECT_EQ(AmountText(), "0");
    EXPECT_DOUBLE_EQ(Scale(), FuelDialogScript::kOpenTimeScale);

    Press("Plus");
    EXPECT_EQ(BalanceText(), "$150");
    EXPECT_EQ(AmountText(), "100");
    Press("Plus");
    EXPECT_EQ(BalanceText(), "$50");
    EXPECT_EQ(AmountText(), "200");
    Press("Plus");  // 50 coins left: refused
    EXPECT_EQ(BalanceText(), "$50");
    EXPECT_EQ(AmountText(), "Max 200");
    EXPECT_EQ(Coins(), 250);  // nothing is charged before "Fill"
    EXPECT_EQ(RefillSounds(), 0);

    Press("Fill");
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(RefillSounds(), 1);
    EXPECT_FALSE(Shown(hud.fuel.root));
    EXPECT_DOUBLE_EQ(Scale(), 1.0);
    StepFrames(3);  // the sound plays on although the panel has gone
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(RefillSounds(), 1);
}

TEST_F(CoinPanelsTest, PlusIsRefusedWhenShortOfCoinsOrAtTheCap) {
    struct Case {
        int32_t coins;
        int presses;
        const char* amount;   // after the presses
        const char* balance;
    };
    for (const Case& c : {Case{99, 1, "Max 0", "$99"}, Case{1000, 3, "300", "$700"},
                          Case{5000, 21, "Max 2000", "$3000"}}) {
        SCOPED_TRACE(c.coins);
        Load();
        SetCoins(c.coins);
        OpenFuel();
        Press("Plus", c.presses);
        EXPECT_EQ(AmountText(), c.amount);
        EXPECT_EQ(BalanceText(), c.balance);
    }
}

TEST_F(CoinPanelsTest, CancelChargesNothingAndItsStepsStillCountTowardsTheCap) {
    SetCoins(5000);
    OpenFuel();
    Press("Plus", 3);
    Press("Minus");
    Press("Plus");
    EXPECT_EQ(AmountText(), "300");
    Press("Cancel");
    EXPECT_EQ(Coins(), 5000);
    EXPECT_EQ(RefillSounds(), 0);
    EXPECT_FALSE(Shown(hud.fuel.root));
    EXPECT_DOUBLE_EQ(Scale(), 1.0);

    OpenFuel();
    EXPECT_EQ(AmountText(), "0");
    EXPECT_EQ(BalanceText(), "$5000");
    Press("Minus");  // nothing of this opening to take back
    EXPECT_EQ(AmountText(), "0");
    EXPECT_EQ(BalanceText(), "$5000");
    Press("Plus", 18);  // only 17 more fit under the cap
    EXPECT_EQ(AmountText(), "Max 1700");
    Press("Fill");
    EXPECT_EQ(Coins(), 3300);

    // A new load of the scene starts the count again.
    Load();
    OpenFuel();
    Press("Plus", 20);
    EXPECT_EQ(AmountText(), "2000");
}

TEST_F(CoinPanelsTest, FillTakesTheCommittedCoinsFromTheBalanceAsStoredThen) {
    SetCoins(1000);
    OpenFuel();
    Press("Plus", 3);
    // A delivery completes behind the panel at 1% speed: 750 coins, which the panel's
    // own copy of the balance does not show.
    HitchTrailer(1);
    EnterZone(Trailer(1));
    StepSeconds((Zone().parkingTime + 0.1) / FuelDialogScript::kOpenTimeScale, kQuarter);
    ASSERT_EQ(Coins(), 1750);
    EXPECT_TRUE(Shown(hud.fuel.root));
    EXPECT_EQ(BalanceText(), "$700");
    Press("Fill");
    EXPECT_EQ(Coins(), 1000 + 750 - 300);

    // Nothing committed: nothing charged, no sound, normal speed back.
    Press("Next");  // the completed panel of that delivery covers the fuel button
    StepSeconds(0.5);
    OpenFuel();
    Press("Fill");
    EXPECT_EQ(Coins(), 1450);
    EXPECT_EQ(RefillSounds(), 1);
    EXPECT_DOUBLE_EQ(Scale(), 1.0);
}

TEST_F(CoinPanelsTest, UnknownButtonNamesChangeNothing) {
    SetCoins(1000);
    OpenFuel();
    Press("Plus");
    hud.fuel.dialog->Buttons("plus");
    hud.fuel.dialog->Buttons("");
    EXPECT_EQ(AmountText(), "100");
    EXPECT_TRUE(Shown(hud.fuel.root));
}

TEST_F(CoinPanelsTest, KeyboardWorksThePanelFromPlusAndEscapeCancels) {
    SetCoins(1000);
    OpenFuel();  // from the keys: the ring stands on "Plus" at once
    Tap(Key::Return);
    Tap(Key::Return);
    EXPECT_EQ(AmountText(), "200");
    Tap(Key::Left);  // over to "Minus"
    Tap(Key::Return);
    EXPECT_EQ(AmountText(), "100");
    Tap(Key::Escape);
    EXPECT_FALSE(Shown(hud.fuel.root));
    EXPECT_EQ(Coins(), 1000);
    EXPECT_DOUBLE_EQ(Scale(), 1.0);
}

// ---- the free-cash offer and the notice -------------------------------------------------

TEST_F(CoinPanelsTest, NoticeOverTheFuelPanelAnimatesAtFullSpeedThenLeavesTheGamePaused) {
    SetCoins(1000);
    OpenFuel();
    Press("FreeCash");
    EXPECT_TRUE(Shown(hud.freeCash.root));
    EXPECT_TRUE(Shown(hud.fuel.root));
    EXPECT_DOUBLE_EQ(Scale(), FuelDialogScript::kOpenTimeScale);

    // This host shows no videos: the offer says so itself (see below); the notice
    // shown over the two paused panels is brought up by hand.
    hud.videoNotice.root->SetActive(true);
    EXPECT_TRUE(Shown(hud.videoNotice.root));
    EXPECT_DOUBLE_EQ(Scale(), 1.0);  // for the notice's own animation
    StepSeconds(0.25);
    EXPECT_NEAR(hud.videoNotice.background->gameObject().localScale.x, 1.0f, 1e-3f);
    StepSeconds(0.05);
    EXPECT_DOUBLE_EQ(Scale(), 0.001);  // paused again

    Press("Ok");
    EXPECT_DOUBLE_EQ(Scale(), 1.0);
    StepSeconds(0.25 + kFrame);
    EXPECT_FALSE(Shown(hud.videoNotice.root));
    StepSeconds(0.05);
    EXPECT_DOUBLE_EQ(Scale(), 0.001);  // not the fuel panel's 0.01
    EXPECT_TRUE(Shown(hud.freeCash.root));

    Press("Close");
    EXPECT_FALSE(Shown(hud.freeCash.root));
    EXPECT_DOUBLE_EQ(Scale(), 0.001);
    Press("Cancel");
    EXPECT_DOUBLE_EQ(Scale(), 1.0);
    EXPECT_EQ(Coins(), 1000);
}

TEST_F(CoinPanelsTest, NoticeOverARunningGameLeavesTheClockAlone) {
    hud.videoNotice.root->SetActive(true);
    StepSeconds(0.3);
    EXPECT_DOUBLE_EQ(Scale(), 1.0);
    Press("Ok");
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(hud.videoNotice.root));
    EXPECT_DOUBLE_EQ(Scale(), 1.0);
}

// Each "watch a video" control of the gameplay screen, reached as a player reaches it:
// the completed panel's, the failed panel's, and the free-cash offer's over the fuel
// panel. Without videos the offer says so as it opens, its watch button dimmed and the
// focus on "Close"; the panels' video buttons bring the notice.
TEST_F(CoinPanelsTest, EveryWatchAVideoControlShowsTheNoticeWithoutAVideoHost) {
    enum class Way { Completed, Failed, FreeCash };
    struct VideoControl {
        Way way;
        const char* name;
    };
    const VideoControl controls[] = {
        {Way::Completed, "WatchVideoAd"}, {Way::Failed, "WatchVideoAd"}, {Way::FreeCash, "Watch"}};
    for (bool videos : {false, true}) {
        int n = 0;
        for (const VideoControl& c : controls) {
            SCOPED_TRACE(std::to_string(n++) + (videos ? " with videos" : " without videos"));
            Load();
            host.showsVideos = videos;
            SetCoins(1000);
            switch (c.way) {
                case Way::Completed: hud.completed.root->SetActive(true); break;
                case Way::Failed: hud.failed.root->SetActive(true); break;
                case Way::FreeCash:
                    OpenFuel();
                    Press("FreeCash");
                    break;
            }
            StepSeconds(0.3);
            const bool upFront = c.way == Way::FreeCash && !videos;
            if (c.way == Way::FreeCash) {
                const RewardedAdDialog& offer = *hud.freeCash.dialog.get();
                EXPECT_EQ(offer.OffersVideo(), videos);
                EXPECT_EQ(offer.watchButton->interactable, videos);
                EXPECT_EQ(offer.offerText->gameObject().GetComponent<Text>()->text,
                          MenuText(videos ? "free_cash" : "video_not_available"));
                // The keys start on what can be pressed.
                Tap(Key::Down);
                EXPECT_EQ(input.Focus().Focused(), videos ? offer.watchButton.get() : offer.closeButton.get());
            }
            host.calls.clear();
            EXPECT_EQ(ui::PressButton(engine, c.name), !upFront) << "a dimmed button takes no press";
            EXPECT_EQ(Shown(hud.videoNotice.root), !videos && !upFront);
            EXPECT_EQ(HostCalls("ShowVideo"), videos ? 1 : 0);
            host.Post("ShowADManager", "RewardCallBack");
            StepFrames(2);
            EXPECT_EQ(Coins(), videos ? 1000 + RewardedAdDialog::kFreeCashReward : 1000);
        }
    }
}

// A phone host that has a video ready only after the offer opened: the offer turns on.
TEST_F(CoinPanelsTest, TheOfferTurnsOnWhenTheHostHasAVideoReady) {
    OpenFuel();
    Press("FreeCash");
    StepFrames(1);
    const RewardedAdDialog& offer = *hud.freeCash.dialog.get();
    EXPECT_FALSE(offer.OffersVideo());
    host.showsVideos = true;
    StepFrames(1);
    EXPECT_TRUE(offer.OffersVideo());
    EXPECT_TRUE(offer.watchButton->interactable);
    EXPECT_EQ(offer.offerText->gameObject().GetComponent<Text>()->text, MenuText("free_cash"));
}

}  // namespace
}  // namespace hh::test
