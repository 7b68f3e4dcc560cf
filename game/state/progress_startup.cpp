#include "game/state/progress_startup.h"

#include "engine/core/debug_log.h"
#include "engine/store/localization.h"
#include "engine/store/progress_store.h"
#include "game/state/game_manager.h"
#include "game/state/progress_keys.h"

namespace hh {

namespace keys = progress_keys;

void RunMenuProgressStart(Localization* localization) {
    ProgressStore& store = ProgressStore::Instance();
    if (store.GetInt(keys::kPlayerEarning) < kStartingCoins) store.SetInt(keys::kPlayerEarning, kStartingCoins);
    if (store.GetInt(keys::kRunningFirstTime) == 0) {
        DebugLog::Write("Running First Time");
        store.SetInt(keys::kRunningFirstTime, kFirstRunMarker);
        RunFirstRunSetup(localization);
    }
}

void RunFirstRunSetup(Localization* localization) {
    ProgressStore& store = ProgressStore::Instance();
    store.SetInt(keys::kPlayerEarning, kStartingCoins);
    store.SetInt(keys::kRunningFirstTime, kFirstRunMarker);
    store.SetInt(keys::kLevelLocked, 0);
    for (int truck = 1; truck < keys::kTruckCount; ++truck) store.SetInt(keys::TruckLockKey(truck), 1);
    GameManager::Instance().mission_no = 0;
    GameManager::Instance().vehicle_number = 0;
    if (localization && localization->IsOffered("Chinese")) localization->SetCurrent("Chinese");
}

void UnlockAllBuses() {
    for (int truck = 1; truck < keys::kTruckCount; ++truck)
        ProgressStore::Instance().SetInt(keys::TruckLockKey(truck), 0);
}

void UnlockAllLevels() { ProgressStore::Instance().SetInt(keys::kLevelLocked, kUnlockAllLevelIndex); }

void UnlockAll() {
    UnlockAllBuses();
    UnlockAllLevels();
}

}  // namespace hh
