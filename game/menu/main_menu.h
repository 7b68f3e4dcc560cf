#pragma once
// The main menu's controller: start-up of the menu scene, the garage of six trucks
// (stepping, buying, the not-enough-coins offer, selecting), the moves between the
// four panels behind a black screen, the level buttons, the start of a level, and the
// Escape key.
//
// Sections: settings (garage, panels) · operations · read-outs · internal state
//
// Timing, in seconds of game time, of a move between panels (PlayGameButton,
// SelectBusButton, BackToMainScreen, BackToBusSelection):
//   0      the black image is shown and fades to opaque by 0.25
//   0.5    the arrival step runs (ShowBusSelection, ShowLevelSelection, SetMainScreen,
//          SetBackBusSelection); the black image starts fading out
//   0.65   the truck on display appears (garage arrivals from the main screen)
//   1.25   the black image is hidden (SetBlackScreen)
// Nothing guards a second press during a move: each press runs its own fades and steps.
// From the arrival step on, the black image no longer catches presses, so the keys
// reach the panel arriving beneath it; arrow keys and Escape pressed before the arrival
// are kept and applied to that panel once it is there (Enter is not: a choice is made
// on a panel the player has seen).
//
// Escape and the gamepad's B go back one screen: the level selection to the garage, the
// garage and the settings to the main screen, an open panel closes (each panel's
// FocusScope::onBack, set by the layout); on the main screen they open the exit dialog.
// During the loading wait they do nothing.
//
// The focus ring stands on "Play" from the start unless the last press was a finger or
// the mouse, so a first Enter presses Play. A change of the interface language shows a
// short notice in the new language (language_notice) for kLanguageNoticeSeconds.
//
// Truck i (0..5) is built from the template "RigAssets/Voltrak<i+1>"; its lock key in
// the progress store is the template's name, "Voltrak<i+1>": 1 for sale, 0 owned.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/templates.h"

namespace hh {

class Button;
class Input;
class LocalizedLabel;
class Text;

class MainMenu : public Component {
public:
    static constexpr int kTruckCount = 6;
    static constexpr const char* kTruckTemplateStem = "RigAssets/Voltrak";
    // A truck whose price is missing or negative in the layout is not for sale: it
    // keeps this price, which no purchase or selection ever charges.
    static constexpr int32_t kNotForSale = 2147483647;
    static constexpr const char* kGameplayScene = "GamePlay";
    static constexpr int32_t kFreeCashReward = 10000;  // coins a rewarded video pays

    static constexpr float kBlackFadeInSeconds = 0.25f;
    static constexpr float kArrivalDelay = 0.5f;         // from a press to the arrival step
    static constexpr float kBlackFadeOutSeconds = 0.75f;  // starting at kArrivalDelay
    static constexpr float kClearDelay = 0.75f;          // from the arrival step to SetBlackScreen
    static constexpr float kShowBusDelay = 0.15f;        // from ShowBusSelection to NowShowBus
    static constexpr float kLoadingFadeSeconds = 0.35f;
    static constexpr float kLoadGameDelay = 5.0f;
    static constexpr float kExitPopSeconds = 0.25f;
    static constexpr float kLanguageNoticeSeconds = 2.0f;  // shown, the last 0.4 s fading

    // ---- settings: garage ------------------------------------------------------------
    Handle<GameObject> buy_bus_button;
    Handle<GameObject> locked_label;       // the locked marker
    Handle<GameObject> select_bus_button;
    Handle<Text> earning_text;             // the balance, a plain number
    Handle<Text> bus_prize_text;           // "<price>$", or the owned mark of the interface language
    std::vector<int32_t> bus_prizes;       // coins per truck; six entries
    Handle<GameObject> vehicleSpwanPosition;  // the display point; copies stand here
    Handle<GameObject> NoMoneyPanl;        // the not-enough-coins panel
    // Its video offer ("MoneyYes", its words and "MoneyNo"): where the host cannot show
    // videos the offer says so as the panel opens (the not-available words), is dimmed
    // and takes no press or focus, and the focus starts on "MoneyNo". Checked every
    // frame the panel shows, so a phone host that finishes loading a video turns it on.
    Handle<Button> money_yes_button;
    Handle<LocalizedLabel> money_yes_label;
    Handle<Button> money_no_button;
    static constexpr const char* kMoneyOfferKey = "free_cash";
    Handle<Text> bus_name_text;            // the name of the truck on display; optional
    std::vector<std::string> bus_names;    // one per truck; optional

    // ---- settings: panels ------------------------------------------------------------
    Handle<GameObject> level_selection;
    Handle<GameObject> bus_selection;      // the garage panel
    Handle<GameObject> black_image;        // full-screen black, faded in and out
    Handle<GameObject> menu_buttons;       // the main screen's controls
    std::vector<Handle<GameObject>> game_levels;  // level button i starts mission i; child "Locked"
    Handle<GameObject> loading_screen;
    Handle<GameObject> exit_dialog;
    Handle<GameObject> exitBackground;     // backdrop shown when Escape opens the exit dialog
    Handle<GameObject> mainBackGround;     // the main screen's background
    Handle<GameObject> rewardedAdDialog;   // the free-cash offer; may be empty
    Handle<GameObject> settings_panel;     // reached from the main screen; may be empty
    Handle<GameObject> loading_bar;        // its fill: stretched across the 5 s of loading
    Handle<Text> loading_level_text;       // "Level <n> · <place>"
    std::vector<std::string> level_places; // text key of level i's place
    Handle<GameObject> vidoeAdNotAvailableDialog;  // shown by MoneyYesBtn when no video can be shown
    Handle<Text> language_notice;          // the notice of a language change; its parent is shown

    // ---- operations ------------------------------------------------------------------
    // Garage controls.
    void NextBus();
    void LastBus();
    void BuyBusButton();
    void MoneyYesBtn();
    void MoneyNoBtn();
    void SelectBusButton();
    // Progress shortcuts; they refresh nothing on screen.
    void UnlockAll();
    void UnlockAllLevels();
    // Panel moves.
    void PlayGameButton();
    void BackToMainScreen();
    void BackToBusSelection();
    void LevelSelection(int32_t level_number);
    void ExitGame();
    void FreeCashButton();
    // The host's game page and more-games page; nothing where the host has none (the
    // controls are then hidden by their notice widgets).
    void RateUsButton();
    void MoreApps();
    void SettingsButton();  // main screen -> settings panel
    // The exit dialog as Escape opens it: with its backdrop, popping in, "No" focused.
    void ExitFromKeys();

    // Steps of the moves; public so a layout or a test can run one on its own.
    void CheckStates();
    void IsRunningFirstTime();
    void IsLocked();
    void UnlockAllBuses();
    void ShowBusSelection();
    void NowShowBus();
    void SetMainScreen();
    void ShowLevelSelection();
    void SetBackBusSelection();
    void SetBlackScreen();
    void LoadGame();
    void ShowUnlockedLevels();

    // ---- read-outs -------------------------------------------------------------------
    int BusIndex() const { return bus_index; }
    // Share of the loading wait gone by, 0..1 (0 before a level was chosen).
    float LoadingProgress() const;
    // "Level <n> · <place>" for mission `level_number`, in the interface language.
    std::string LevelTitle(int32_t level_number) const;
    // Truck i's displayed copy, or null before it was first shown.
    GameObject* DisplayedCopy(int i) const;
    // The lock key of truck i, from the name of its template or copy.
    std::string LockKey(int i) const;

    // Start-up of the scene: runs when the component wakes.
    void Awake() override;
    // Puts the focus ring on "Play" (see above).
    void Start() override;
    // Watches the Escape key, keeps the keys pressed during a move, and follows a
    // change of the interface language.
    void Update() override;
    // Whether a move between panels is on its way to its arrival step.
    bool Moving() const { return moving_; }

    // Whether truck i can be bought at all, and whether the balance pays for it.
    bool IsForSale(int i) const;
    bool CanAfford(int i) const;

private:
    // What the price text says, so it can be said again in another language.
    enum class PriceShown { Owned, Price, NotForSale };

    // A truck of the garage: its template until it is first shown, then also its copy.
    struct Vehicle {
        Template source;
        Handle<GameObject> copy;
    };

    int32_t LockValue() const;  // of the truck on display
    int32_t Price(int i) const;
    GameObject* OnDisplay() const { return DisplayedCopy(bus_index); }
    void ShowOnDisplay(bool shown) const;
    void ShowBalance() const;
    void ShowName() const;
    void ShowPrice(PriceShown what);
    void ShowOwned() { ShowPrice(PriceShown::Owned); }
    void RefreshTexts();
    void ShowLoadingBar() const;
    void Step(int by);
    void CreateCopy(int i);
    // The black image fades in and `arrival` runs 0.5 s later.
    void BlackScreenTransition(const std::string& arrivalName, void (MainMenu::*arrival)());
    static void SetShown(const Handle<GameObject>& go, bool shown);
    void ShowLanguageNotice();
    void OpenNoMoneyPanel();
    void ShowMoneyOffer();  // the video offer as the host can serve it now
    void KeepKeysDuringMove(Input& input);
    void ApplyKeptKeys(Input& input);
    bool MainScreenUp() const;

    enum class KeptKey { Up, Down, Left, Right, Back };

    std::array<Vehicle, kTruckCount> vehicles;
    std::array<bool, kTruckCount> isInitVehicle{};
    int bus_index = 0;
    PriceShown priceShown_ = PriceShown::Owned;
    int languageRevision_ = -1;  // of the texts on screen
    int moneyOffersVideo_ = -1;  // what the video offer shows: -1 not yet, 0 no video, 1 a video
    double loadingStart_ = -1.0;  // game time a level was chosen, or -1
    int32_t loadingLevel_ = 0;
    bool moving_ = false;
    std::vector<KeptKey> keptKeys_;  // pressed during a move, oldest first
};

}  // namespace hh
