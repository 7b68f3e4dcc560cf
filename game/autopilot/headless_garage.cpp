/*
 * Works the menu through its buttons and judges the outcome by which buttons and panels are
 * showing, without writing progress itself. Once the garage is open, RunGarage takes the purchase
 * first and the selection second, each by stepping to the truck and pressing one button. Frames
 * are stepped between presses so that the menu's state is current when it is read next.
 */
#include "game/autopilot/headless_garage.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/store/progress_store.h"
#include "engine/ui/ui.h"
#include "game/menu/main_menu.h"
#include "game/scenes/game_boot.h"
#include "game/state/progress_keys.h"

namespace hh {

namespace {

namespace keys = progress_keys;
constexpr double kFrame = 1.0 / 60.0;

// Counts game time, not frames, so the clock must be advancing for this to return; it can
// overshoot by part of a frame.
void Wait(Engine& engine, double seconds) {
    const double until = engine.clock.time + seconds;
    while (engine.clock.time < until) engine.Step(kFrame);
}

bool Shown(const Handle<GameObject>& go) { return go && go->ActiveInHierarchy(); }

// Steps through the garage to truck index `target` with the arrow buttons.
bool StepTo(Engine& engine, MainMenu& menu, int target) {
    // The index is read again after each press. The press limit ends the loop when the target
    // can't be reached, and the final comparison then reports failure.
    for (int presses = 0; presses < keys::kTruckCount && menu.BusIndex() != target; ++presses) {
        if (!ui::PressButton(engine, menu.BusIndex() < target ? "NextBus" : "LastBus")) return false;
        engine.Step(kFrame);
    }
    return menu.BusIndex() == target;
}

void PrintProgress() {
    const ProgressStore& store = ProgressStore::Instance();
    std::printf("progress PlayerEarning=%d LevelLocked=%d SelectedVehcile=%d", store.GetInt(keys::kPlayerEarning),
                store.GetInt(keys::kLevelLocked), store.GetInt(keys::kSelectedVehicle));
    for (int i = 0; i < keys::kTruckCount; ++i)
        std::printf(" %s=%d", keys::TruckLockKey(i).c_str(), store.GetInt(keys::TruckLockKey(i)));
    std::printf("\n");
}

}  // namespace

int RunGarage(int buyTruck, int selectTruck, const std::string& dataDir) {
    Engine engine;
    BootOptions options;
    options.dataDir = dataDir;
    options.headless = true;
    options.openStore = !dataDir.empty();
    // Without a directory the boot is told not to open a store, so the in-memory one is set up
    // here before BootGame runs.
    if (dataDir.empty()) ProgressStore::OpenInMemory();
    BootGame(engine, options);
    engine.LoadScene("MainMenu");
    engine.Step(kFrame);
    MainMenu* menu = engine.FindObjectOfType<MainMenu>(true);
    if (!menu || !ui::PressButton(engine, "Play")) {
        std::printf("refused: the main menu has no Play button\n");
        return 1;
    }
    Wait(engine, 1.3);  // the black screen comes and goes

    int rc = 0;
    if (buyTruck) {
        // Trucks are numbered from 1 for the user and from 0 in the menu: truck 3 is index 2 for
        // both StepTo and bus_prizes.
        const int index = buyTruck - 1;
        // Read before the press, so a refusal reports the balance the purchase was tried with.
        const int32_t before = ProgressStore::Instance().GetInt(keys::kPlayerEarning);
        if (!StepTo(engine, *menu, index)) {
            std::printf("refused: cannot step to truck %d\n", buyTruck);
            rc = 1;
        } else if (!Shown(menu->buy_bus_button) || !ui::PressButton(engine, "BuyBus")) {
            std::printf("refused: truck %d is not for sale (owned already)\n", buyTruck);
            rc = 1;
        } else if (engine.Step(kFrame), Shown(menu->NoMoneyPanl)) {
            // The condition first steps one frame, then looks for the no-money panel, because the
            // press alone doesn't show the outcome. The success branch below relies on that step
            // too.
            std::printf("refused: truck %d costs %d coins, the balance is %d\n", buyTruck, menu->bus_prizes[size_t(index)], before);
            rc = 1;
        } else {
            std::printf("bought truck %d for %d coins\n", buyTruck, menu->bus_prizes[size_t(index)]);
        }
    }
    // A refused purchase skips the selection, so its exit code and message stand.
    if (selectTruck && rc == 0) {
        if (!StepTo(engine, *menu, selectTruck - 1)) {
            std::printf("refused: cannot step to truck %d\n", selectTruck);
            rc = 1;
        } else if (!Shown(menu->select_bus_button) || !ui::PressButton(engine, "SelectBus")) {
            std::printf("refused: truck %d is for sale; buy it first (--buy %d)\n", selectTruck, selectTruck);
            rc = 1;
        } else {
            // Gives the selection time to play out before PrintProgress reads the store.
            Wait(engine, 1.3);
            std::printf("selected truck %d\n", selectTruck);
        }
    }
    PrintProgress();
    return rc;
}

}  // namespace hh
