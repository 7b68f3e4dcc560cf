/*
 * Runs the garage menu: the panels, the trucks on display, buying and selecting, and the way into
 * a level. bus_index names the truck on show, and the lock value stored under that truck's key
 * decides which controls appear. Most panel changes go through BlackScreenTransition, which calls
 * an arrival step after a delay; moving_ is set until then. A level choice sets loadingStart_,
 * which drives the loading bar and marks the main screen as gone. Update follows language changes,
 * video offers and the keys.
 */
#include "game/menu/main_menu.h"

#include <algorithm>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/host/host_bridge.h"
#include "engine/input/input.h"
#include "engine/store/localization.h"
#include "engine/store/progress_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "game/services/vidoe_ad_not_available.h"
#include "game/menu/display_truck_rest.h"
#include "game/widgets/localized_label.h"
#include "game/widgets/video_offer.h"
#include "game/notices/notice_widget.h"
#include "game/services/ad_manager.h"
#include "game/state/earnings.h"
#include "game/state/game_manager.h"
#include "game/state/progress_keys.h"
#include "game/state/progress_startup.h"

namespace hh {

namespace keys = progress_keys;

namespace {

// A truck index read from the store or the shared state, or 0 (with a log line) when a
// damaged save holds something that is not a truck.
int TruckIndexOr0(int32_t stored, const char* what) {
    if (stored >= 0 && stored < MainMenu::kTruckCount) return stored;
    DebugLog::Write(std::string("MainMenu: ") + what + " " + std::to_string(stored) +
                    " is not a truck index (0-5); showing truck 1");
    return 0;
}

}  // namespace

// ---- start-up ------------------------------------------------------------------------

void MainMenu::Awake() {
    // The clock and the GameManager instance are shared beyond this menu, so values left by
    // gameplay would otherwise carry over into it.
    engine().clock.timeScale = 1.0;
    GameManager::Instance().isGamePlay = false;

    // The layout's prices are checked once, here: a missing or negative price takes the
    // truck off sale rather than making it free or out of bounds.
    if (bus_prizes.size() != static_cast<size_t>(kTruckCount))
        DebugLog::Write("MainMenu: bus_prizes holds " + std::to_string(bus_prizes.size()) +
                        " prices, the garage has 6 trucks");
    // A short list is filled up and a long one cut: with 4 prices trucks 5 and 6 are not for sale,
    // with 8 the last two are dropped. Later code can then index any truck.
    bus_prizes.resize(kTruckCount, kNotForSale);
    for (int i = 0; i < kTruckCount; ++i) {
        if (bus_prizes[i] >= 0) continue;
        DebugLog::Write("MainMenu: truck " + std::to_string(i + 1) + " has a negative price; not for sale");
        bus_prizes[i] = kNotForSale;
    }

    // Every template is loaded up front, but a copy is made when its truck first comes on display.
    for (int i = 0; i < kTruckCount; ++i) {
        isInitVehicle[i] = false;
        const std::string path = kTruckTemplateStem + std::to_string(i + 1);
        vehicles[i].source = engine().templates.Load(path);
        vehicles[i].copy.reset();
        if (!vehicles[i].source) DebugLog::Write("MainMenu: no truck template at " + path);
    }

    // CheckStates comes first because it picks bus_index, which the copy and the name are taken
    // from.
    CheckStates();
    CreateCopy(bus_index);
    ShowName();
    RefreshTexts();  // the layout's words were set before a first run chose the language
}

void MainMenu::CheckStates() {
    // The coin floor and, on a first run, the marker and IsRunningFirstTime's set-up.
    RunMenuProgressStart(&Localization::Of(engine()));
    engine().KeepScreenAwake(true);
    // These two read the store, so they follow the progress start, which may have changed the
    // coins and the first-run values.
    ShowBalance();
    ShowUnlockedLevels();
    GameManager& gm = GameManager::Instance();
    // The request is not cleared here but in SelectBusButton, once a selection goes through. Until
    // then the saved selection is passed over and the menu goes straight on to the garage.
    if (gm.isToBusUnLock) {
        bus_index = TruckIndexOr0(gm.unlock_vehicle_index, "truck to unlock");
        PlayGameButton();
    } else {
        bus_index = TruckIndexOr0(ProgressStore::Instance().GetInt(keys::kSelectedVehicle), "stored truck selection");
    }
}

void MainMenu::IsRunningFirstTime() {
    DebugLog::Write("Running First Time");
    RunFirstRunSetup(&Localization::Of(engine()));
}

// ---- garage --------------------------------------------------------------------------

void MainMenu::IsLocked() {
    // 0 means owned and 1 means locked. Any other value leaves the controls as the previous truck
    // had them.
    const int32_t v = LockValue();
    if (v == 0) {
        SetShown(select_bus_button, true);
        SetShown(buy_bus_button, false);
        ShowOwned();
        SetShown(locked_label, false);
    } else if (v == 1) {
        ShowPrice(IsForSale(bus_index) ? PriceShown::Price : PriceShown::NotForSale);
        SetShown(buy_bus_button, true);
        SetShown(select_bus_button, false);
        SetShown(locked_label, true);
    }
}

void MainMenu::NextBus() { Step(+1); }
void MainMenu::LastBus() { Step(-1); }

void MainMenu::Step(int by) {
    const int next = bus_index + by;
    if (next >= 0 && next < kTruckCount) {
        // ShowOnDisplay acts on bus_index, so the old truck has to be hidden before the index
        // changes. A step past either end, such as 5 + 1 = 6, skips the whole block and keeps the
        // current truck.
        ShowOnDisplay(false);
        bus_index = next;
        IsLocked();
        if (isInitVehicle[bus_index])
            ShowOnDisplay(true);
        else
            CreateCopy(bus_index);
        ShowName();
    }
    // Runs after a refused step at the left end too, and without looking at the lock value.
    if (bus_index == 0) ShowOwned();
}

void MainMenu::CreateCopy(int i) {
    // Set even when the template turns out to be missing: later visits then take the ShowOnDisplay
    // branch in Step, which does nothing without a copy.
    isInitVehicle[i] = true;
    if (!vehicles[i].source) return;  // logged at start-up
    // Without a spawn point in the layout the truck stands at the origin, unrotated.
    glm::vec3 pos(0.0f);
    glm::quat rot(1.0f, 0.0f, 0.0f, 0.0f);
    if (GameObject* spot = vehicleSpwanPosition.get()) {
        pos = spot->Position();
        rot = spot->Rotation();
    }
    GameObject& copy = engine().templates.Instantiate(engine(), vehicles[i].source, pos, rot);
    // The copy's name becomes the template's again: it is the truck's lock key.
    const std::string suffix = Templates::kCopySuffix;
    if (copy.name.size() >= suffix.size() && copy.name.ends_with(suffix))
        copy.name.erase(copy.name.size() - suffix.size());
    if (GameObject* connector = copy.FindChild("Connector")) connector->SetActive(false);
    copy.AddComponent<DisplayTruckRest>();
    vehicles[i].copy = Handle<GameObject>(copy);
}

void MainMenu::BuyBusButton() {
    ProgressStore& store = ProgressStore::Instance();
    const int32_t price = Price(bus_index);
    // CanAfford is also false for a truck that is not for sale, so both refusals end here with
    // nothing charged or unlocked.
    if (!CanAfford(bus_index)) {
        ADManager::Instance().ShowYS();
        OpenNoMoneyPanel();
        return;
    }
    ProgressBatch purchase(store);  // the charge and the unlock together
    purchase.SetInt(LockKey(bus_index), 0);
    AddToEarnings(purchase, -price);  // balance >= price >= 0: no wrap either way
    purchase.Commit();
    // Reads the balance back from the store, so it has to follow the commit.
    ShowBalance();
    SetShown(locked_label, false);
    SetShown(select_bus_button, true);
    SetShown(buy_bus_button, false);
    ShowOwned();
    // Bought from the keys: the select control, in the buy control's place, takes the focus.
    if (Input* input = engine().GetSystem<Input>()) {
        ui::FocusNavigator& focus = input->Focus();
        Button* buy = buy_bus_button ? buy_bus_button->GetComponent<Button>() : nullptr;
        Button* select = select_bus_button ? select_bus_button->GetComponent<Button>() : nullptr;
        // The ring moves only if it was on the buy control, which has just been hidden; focus
        // anywhere else is left alone.
        if (buy && select && focus.Focused() == buy) focus.Focus(*select);
    }
}

void MainMenu::MoneyYesBtn() {
    // The reward may come after the menu is gone: the coins are added regardless, the
    // balance text only while it still exists.
    Handle<Text> balanceText = earning_text;
    // The callback captures the text's handle and not this, since the menu may be destroyed before
    // the reward arrives.
    WatchRewardedVideo(vidoeAdNotAvailableDialog, [balanceText] {
        const int32_t balance = AddToEarnings(kFreeCashReward);
        if (Text* t = balanceText.get()) t->text = std::to_string(balance);
    });
}

void MainMenu::MoneyNoBtn() { SetShown(NoMoneyPanl, false); }

void MainMenu::OpenNoMoneyPanel() {
    // -1 matches neither 0 nor 1, so ShowMoneyOffer cannot return early and sets up the buttons
    // afresh for this opening.
    moneyOffersVideo_ = -1;
    ShowMoneyOffer();  // before the panel's focus scope is read, on the next input frame
    SetShown(NoMoneyPanl, true);
}

void MainMenu::ShowMoneyOffer() {
    const int offers = ADManager::Instance().CanShowVideo() ? 1 : 0;
    // Update calls this on every frame while the panel is open; the work below is done only when
    // the availability of videos changes.
    if (offers == moneyOffersVideo_) return;
    moneyOffersVideo_ = offers;
    Button* yes = money_yes_button.get();
    ShowVideoOffer(yes, money_yes_label.get(), kMoneyOfferKey, offers == 1);
    GameObject* panel = NoMoneyPanl.get();
    if (auto* scope = panel ? panel->GetComponent<FocusScope>() : nullptr) {
        Button* first = offers == 1 ? yes : money_no_button.get();
        scope->firstFocus = first ? Handle<Button>(*first) : Handle<Button>();
    }
    // Videos went away with the ring on the offer: it moves to the other choice.
    if (offers == 0 && yes)
        if (Input* input = engine().GetSystem<Input>(); input && input->Focus().Focused() == yes)
            if (Button* no = money_no_button.get()) input->Focus().Focus(*no);
}

void MainMenu::SelectBusButton() {
    ADManager::Instance().ShowYS();
    // Selecting a truck still for sale buys it, but only as the buy control would: a
    // truck not for sale, or one the balance does not cover, is refused the same way
    // (the not-enough-coins panel), and the selection does not happen.
    const bool forSale = LockValue() == 1;
    if (forSale && !CanAfford(bus_index)) {
        OpenNoMoneyPanel();
        return;
    }
    GameManager& gm = GameManager::Instance();
    // Cleared after the refusal above, so a truck that could not be paid for keeps its unlock
    // request.
    gm.isToBusUnLock = false;
    ProgressBatch selection;  // a charge, the unlock and the selection together
    if (forSale) {
        AddToEarnings(selection, -Price(bus_index));  // covered by the balance: never below 0
        selection.SetInt(LockKey(bus_index), 0);
    }
    // The index goes to two places: GameManager for the running game, and the store, where
    // CheckStates reads it when the menu next starts.
    gm.vehicle_number = bus_index;
    selection.SetInt(keys::kSelectedVehicle, bus_index);
    selection.Commit();
    ShowBalance();
    SetShown(locked_label, false);
    BlackScreenTransition("ShowLevelSelection", &MainMenu::ShowLevelSelection);
    ShowOnDisplay(false);
}

// The hh:: prefix picks the free function; without it each of these three members would call
// itself without end.
void MainMenu::UnlockAllBuses() { hh::UnlockAllBuses(); }
void MainMenu::UnlockAllLevels() { hh::UnlockAllLevels(); }
void MainMenu::UnlockAll() { hh::UnlockAll(); }

// ---- panel moves ---------------------------------------------------------------------

namespace {

// Whether the black image between panels catches presses: while it darkens, yes; from
// the arrival step on, the panel arriving beneath it takes them.
void BlackCatchesPresses(GameObject* black, bool catches) {
    if (Image* image = black ? black->GetComponent<Image>() : nullptr) image->raycastTarget = catches;
}

}  // namespace

// Changes panels behind a black image. The image fades in, and after kArrivalDelay the arrival
// step swaps the panels while the image starts to fade out. Each arrival step must also schedule
// SetBlackScreen, which switches the image off again. Without a black image the move still happens
// after the same delay, just uncovered.
void MainMenu::BlackScreenTransition(const std::string& arrivalName, void (MainMenu::*arrival)()) {
    GameObject* black = black_image.get();
    if (black) {
        black->SetActive(true);
        BlackCatchesPresses(black, true);
        ui::FadeAlpha(engine(), *black, 1.0f, kBlackFadeInSeconds);
    }
    // From here until the arrival step Update does nothing with keys but store them, and
    // MainScreenUp answers false.
    moving_ = true;
    Invoke(arrivalName, kArrivalDelay, [this, arrival] {
        moving_ = false;
        BlackCatchesPresses(black_image.get(), false);
        (this->*arrival)();
    });
    // Queued now together with the fade-in; the delay holds it back until the panels have changed.
    if (black) ui::FadeAlpha(engine(), *black, 0.0f, kBlackFadeOutSeconds).Delay(kArrivalDelay);
}

void MainMenu::PlayGameButton() {
    ADManager::Instance().ShowYS();
    GameManager::Instance().isFromMainMenu = true;
    ShowBalance();
    BlackScreenTransition("ShowBusSelection", &MainMenu::ShowBusSelection);
}

void MainMenu::ShowBusSelection() {
    // Any value other than 0 counts as locked here, while IsLocked acts on 0 and 1 alone.
    if (LockValue() != 0) {
        SetShown(select_bus_button, false);
        SetShown(locked_label, true);
    } else {
        SetShown(select_bus_button, true);
    }
    SetShown(menu_buttons, false);
    SetShown(bus_selection, true);
    SetShown(mainBackGround, false);
    // Both delays count from this arrival step, not from the press that started the transition.
    Invoke("SetBlackScreen", kClearDelay, [this] { SetBlackScreen(); });
    Invoke("NowShowBus", kShowBusDelay, [this] { NowShowBus(); });
}

void MainMenu::NowShowBus() { ShowOnDisplay(true); }

void MainMenu::BackToMainScreen() {
    BlackScreenTransition("SetMainScreen", &MainMenu::SetMainScreen);
    // The truck and the lock label go at once, while the garage panel stays until SetMainScreen
    // runs behind the black image.
    ShowOnDisplay(false);
    SetShown(locked_label, false);
}

void MainMenu::SetMainScreen() {
    SetShown(menu_buttons, true);
    SetShown(bus_selection, false);
    SetShown(mainBackGround, true);
    Invoke("SetBlackScreen", kClearDelay, [this] { SetBlackScreen(); });
}

void MainMenu::ShowLevelSelection() {
    SetShown(bus_selection, false);
    SetShown(level_selection, true);
    Invoke("SetBlackScreen", kClearDelay, [this] { SetBlackScreen(); });
}

void MainMenu::BackToBusSelection() {
    BlackScreenTransition("SetBackBusSelection", &MainMenu::SetBackBusSelection);
}

void MainMenu::SetBackBusSelection() {
    if (LockValue() == 0) SetShown(select_bus_button, true);
    SetShown(level_selection, false);
    SetShown(bus_selection, true);
    // SelectBusButton hid the truck on the way to the levels, so it has to be brought back here.
    ShowOnDisplay(true);
    Invoke("SetBlackScreen", kClearDelay, [this] { SetBlackScreen(); });
}

void MainMenu::SetBlackScreen() { SetShown(black_image, false); }

void MainMenu::ShowUnlockedLevels() {
    const int32_t n = ProgressStore::Instance().GetInt(keys::kLevelLocked);
    DebugLog::Write(std::to_string(n));
    // A damaged save may hold more levels than there are buttons: open them all.
    const int32_t last = std::min<int64_t>(n, static_cast<int64_t>(game_levels.size()) - 1);
    for (int32_t i = 1; i <= last; ++i) {
        GameObject* level = game_levels[i].get();
        if (!level) continue;
        if (GameObject* marker = level->FindChild("Locked")) marker->SetActive(false);
        if (Button* b = level->GetComponent<Button>()) b->interactable = true;
    }
}

void MainMenu::LevelSelection(int32_t level_number) {
    ADManager::Instance().ShowStartGame();
    GameManager::Instance().mission_no = level_number;
    SetShown(level_selection, false);
    // Also serves as the flag for loading: a value of 0 or more makes Update move the bar and
    // keeps the exit dialog from opening.
    loadingStart_ = engine().clock.time;
    // Kept so that RefreshTexts can write the title again if the language changes during the wait.
    loadingLevel_ = level_number;
    if (Text* t = loading_level_text.get()) t->text = LevelTitle(level_number);
    ShowLoadingBar();
    if (GameObject* loading = loading_screen.get()) {
        loading->SetActive(true);
        ui::FadeAlpha(engine(), *loading, 1.0f, kLoadingFadeSeconds);
    }
    Invoke("LoadGame", kLoadGameDelay, [this] { LoadGame(); });
}

void MainMenu::LoadGame() {
    if (!engine().HasScene(kGameplayScene)) {
        DebugLog::Write(std::string("MainMenu: no scene \"") + kGameplayScene + "\" to load");
        return;
    }
    engine().LoadScene(kGameplayScene);
}

void MainMenu::ExitGame() {
    // The backdrop lives inside the dialog and stays switched on after an Escape; the
    // exit control shows the dialog without it.
    SetShown(exitBackground, false);
    SetShown(exit_dialog, true);
}

void MainMenu::FreeCashButton() { SetShown(rewardedAdDialog, true); }

namespace {

// Asks the host for the page and opens what it answers. Without a bridge, or when the answer is
// kNoAnswer, the press has no effect.
void OpenHostPage(Engine& engine, const char* question) {
    HostBridge* host = engine.GetSystem<HostBridge>();
    if (!host) return;
    const std::string page = host->Ask(question);
    if (page != HostBridge::kNoAnswer) host->OpenPage(page);
}

}  // namespace

void MainMenu::RateUsButton() { OpenHostPage(engine(), NoticeWidget::Question(NoticeWidget::Kind::RateUs)); }
void MainMenu::MoreApps() { OpenHostPage(engine(), NoticeWidget::Question(NoticeWidget::Kind::MoreGames)); }

void MainMenu::ExitFromKeys() {
    SetShown(exitBackground, true);
    GameObject* dialog = exit_dialog.get();
    if (!dialog) return;
    dialog->SetActive(true);
    engine().tweens.Scale(*dialog, glm::vec3(1.0f), kExitPopSeconds);
    // Opened from the keys: the focus goes straight to the dialog.
    if (Input* input = engine().GetSystem<Input>())
        if (const FocusScope* scope = dialog->GetComponent<FocusScope>())
            if (Button* first = scope->firstFocus.get()) input->Focus().Focus(*first);
}

void MainMenu::SettingsButton() {
    // Checked before the menu buttons are hidden: without a panel to replace them the screen would
    // be left with no controls.
    if (!settings_panel) return;
    SetShown(menu_buttons, false);
    SetShown(settings_panel, true);
}

float MainMenu::LoadingProgress() const {
    if (loadingStart_ < 0.0) return 0.0f;
    // Uses the same delay as the LoadGame call, so the bar is full when the load is due: half the
    // delay gives 0.5, and a late load holds at 1.
    return std::clamp(static_cast<float>((engine().clock.time - loadingStart_) / kLoadGameDelay), 0.0f, 1.0f);
}

void MainMenu::ShowLoadingBar() const {
    if (GameObject* bar = loading_bar.get())
        if (RectTransform* r = bar->GetComponent<RectTransform>()) r->anchorMax.x = LoadingProgress();
}

std::string MainMenu::LevelTitle(int32_t level_number) const {
    // Levels count from 0 in the code and from 1 on screen: index 4 reads as level 5. The place is
    // added only if the layout lists one for that index.
    std::string title = MenuText("level") + " " + std::to_string(level_number + 1);
    if (level_number >= 0 && level_number < static_cast<int32_t>(level_places.size()))
        title += " · " + MenuText(level_places[level_number]);
    return title;
}

void MainMenu::Start() {
    Input* input = engine().GetSystem<Input>();
    // MainScreenUp has tested menu_buttons, so it is used unchecked below. It is also false when
    // Awake has already started the move to the garage, and then the ring is not placed on a panel
    // about to go.
    if (!input || input->PointerUsedLast() || !MainScreenUp()) return;
    if (const FocusScope* scope = menu_buttons->GetComponent<FocusScope>())
        if (Button* play = scope->firstFocus.get()) input->Focus().Focus(*play);
}

bool MainMenu::MainScreenUp() const {
    const GameObject* main = menu_buttons.get();
    // An active panel is not enough: the main buttons stay active while the screen darkens, until
    // the arrival step hides them.
    return main && main->ActiveInHierarchy() && !moving_ && loadingStart_ < 0.0;
}

void MainMenu::Update() {
    // RefreshTexts records the new revision, so this runs once per change. Awake calls it as well,
    // which keeps the language chosen on a first run from raising the notice.
    if (Localization::Of(engine()).Revision() != languageRevision_) {
        RefreshTexts();
        ShowLanguageNotice();
    }
    if (loadingStart_ >= 0.0) ShowLoadingBar();
    if (NoMoneyPanl && NoMoneyPanl->ActiveSelf()) ShowMoneyOffer();
    Input* input = engine().GetSystem<Input>();
    if (!input) return;
    // No panel should act on a key while the screen changes, so presses are stored and replayed on
    // the first update after the arrival step, ahead of that frame's own Escape.
    if (moving_) {
        KeepKeysDuringMove(*input);
        return;
    }
    ApplyKeptKeys(*input);
    // Escape, or B on a gamepad, that no panel took (see FocusScope::onBack): on the
    // main screen it opens the exit dialog; elsewhere (the loading wait) it does nothing.
    if (!(input->GetKeyDown(Key::Escape) || input->GetButtonDown(GamepadButton::East))) return;
    if (MainScreenUp()) ExitFromKeys();
}

void MainMenu::KeepKeysDuringMove(Input& input) {
    // The keys no panel could take while the screen went black; a few at most.
    constexpr size_t kKeep = 4;
    // Keys pressed in the same frame are stored in this order, whichever came first. Once four are
    // waiting, further presses are dropped.
    const std::pair<KeptKey, bool> pressed[] = {
        {KeptKey::Up, input.GetKeyDown(Key::Up) || input.GetButtonDown(GamepadButton::DPadUp)},
        {KeptKey::Down, input.GetKeyDown(Key::Down) || input.GetButtonDown(GamepadButton::DPadDown)},
        {KeptKey::Left, input.GetKeyDown(Key::Left) || input.GetButtonDown(GamepadButton::DPadLeft)},
        {KeptKey::Right, input.GetKeyDown(Key::Right) || input.GetButtonDown(GamepadButton::DPadRight)},
        {KeptKey::Back, input.GetKeyDown(Key::Escape) || input.GetButtonDown(GamepadButton::East)},
    };
    for (const auto& [key, down] : pressed)
        if (down && keptKeys_.size() < kKeep) keptKeys_.push_back(key);
}

void MainMenu::ApplyKeptKeys(Input& input) {
    ui::FocusNavigator& focus = input.Focus();
    // moving_ is tested again after each key because a replayed one may start another transition;
    // the remaining keys then wait for the panel it leads to.
    while (!keptKeys_.empty() && !moving_) {
        const KeptKey key = keptKeys_.front();
        keptKeys_.erase(keptKeys_.begin());
        switch (key) {
            case KeptKey::Up: focus.Move(engine(), ui::FocusMove::Up); break;
            case KeptKey::Down: focus.Move(engine(), ui::FocusMove::Down); break;
            case KeptKey::Left: focus.Move(engine(), ui::FocusMove::Left); break;
            case KeptKey::Right: focus.Move(engine(), ui::FocusMove::Right); break;
            case KeptKey::Back:
                // An open panel gets the first chance to take Back, and the exit dialog opens only
                // if none did, the same rule as for Escape in Update.
                if (!focus.Back(engine()) && MainScreenUp()) ExitFromKeys();
                break;
        }
    }
}

void MainMenu::ShowLanguageNotice() {
    Text* text = language_notice.get();
    GameObject* notice = text ? text->gameObject().Parent() : nullptr;
    if (!notice) return;
    text->text = MenuText("language_now");
    // A second change while the notice is up must stop the hide and the fade already under way, or
    // they would cut the new notice short.
    CancelInvoke("HideLanguageNotice");
    engine().tweens.Cancel(*notice);
    notice->SetActive(true);
    // An earlier fade leaves the alpha at 0, so it has to be raised again.
    if (CanvasGroup* group = notice->GetComponent<CanvasGroup>()) group->alpha = 1.0f;
    constexpr float kFade = 0.4f;
    // Starts 0.4 s before the hide below, so the fade ends as the object is switched off.
    ui::FadeAlpha(engine(), *notice, 0.0f, kFade).Delay(kLanguageNoticeSeconds - kFade);
    Invoke("HideLanguageNotice", kLanguageNoticeSeconds, [shown = Handle<GameObject>(*notice)] { SetShown(shown, false); });
}

// ---- helpers -------------------------------------------------------------------------

GameObject* MainMenu::DisplayedCopy(int i) const {
    if (i < 0 || i >= kTruckCount) return nullptr;
    return vehicles[i].copy.get();
}

std::string MainMenu::LockKey(int i) const {
    // The name comes from the copy if there is one, else from the template, else from
    // TruckLockKey, which also serves an index out of range. CreateCopy strips the copy suffix so
    // that the key stays the same once a copy exists.
    std::string key;
    if (i >= 0 && i < kTruckCount) key = vehicles[i].copy ? vehicles[i].copy->name : vehicles[i].source.name;
    return key.empty() ? keys::TruckLockKey(i) : key;
}

int32_t MainMenu::LockValue() const { return ProgressStore::Instance().GetInt(LockKey(bus_index)); }

int32_t MainMenu::Price(int i) const {
    // An index out of range reads as not for sale, so it can be neither bought nor afforded.
    if (i < 0 || i >= static_cast<int>(bus_prizes.size())) return kNotForSale;
    return bus_prizes[i];
}

bool MainMenu::IsForSale(int i) const {
    const int32_t price = Price(i);
    // A price of 0 counts as for sale, so such a truck can be had with any balance from 0 up.
    return price >= 0 && price != kNotForSale;
}

bool MainMenu::CanAfford(int i) const {
    // The sale test comes first, so the kNotForSale marker is not compared with the balance as if
    // it were a price. A balance equal to the price is enough.
    return IsForSale(i) && ProgressStore::Instance().GetInt(keys::kPlayerEarning) >= Price(i);
}

void MainMenu::ShowPrice(PriceShown what) {
    // Remembered even when there is no text to write to, because RefreshTexts passes it back in to
    // redraw the label after a language change.
    priceShown_ = what;
    Text* t = bus_prize_text.get();
    if (!t) return;
    switch (what) {
        case PriceShown::Owned: t->text = MenuText("owned"); break;
        case PriceShown::Price: t->text = std::to_string(Price(bus_index)) + "$"; break;
        case PriceShown::NotForSale: t->text = MenuText("not_for_sale"); break;
    }
}

void MainMenu::RefreshTexts() {
    languageRevision_ = Localization::Of(engine()).Revision();
    ShowPrice(priceShown_);
    if (loadingStart_ >= 0.0)
        if (Text* t = loading_level_text.get()) t->text = LevelTitle(loadingLevel_);
}

void MainMenu::ShowOnDisplay(bool shown) const {
    if (GameObject* copy = OnDisplay()) copy->SetActive(shown);
}

void MainMenu::ShowBalance() const {
    if (Text* t = earning_text.get()) t->text = std::to_string(ProgressStore::Instance().GetInt(keys::kPlayerEarning));
}

void MainMenu::ShowName() const {
    Text* t = bus_name_text.get();
    if (!t) return;
    // A list shorter than the garage gives an empty name instead of leaving the previous truck's
    // name up.
    t->text = bus_index < static_cast<int>(bus_names.size()) ? bus_names[bus_index] : std::string();
}

void MainMenu::SetShown(const Handle<GameObject>& go, bool shown) {
    // A handle with no object behind it is passed over, so callers need not check for parts the
    // layout leaves out.
    if (GameObject* g = go.get()) g->SetActive(shown);
}

}  // namespace hh
