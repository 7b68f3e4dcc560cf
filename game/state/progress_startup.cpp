#include "game/state/progress_startup.h"

#include "engine/core/debug_log.h"
#include "engine/store/localization.h"
#include "engine/store/progress_store.h"
#include "game/state/game_manager.h"
#include "game/state/progress_keys.h"

namespace hh {

namespace keys = progress_keys;

// The floor and the set-up are one batch: a game killed half-way through a first run
// leaves either nothing or the whole set-up on disk, never a marker without the locks.
void RunMenuProgressStart(Localization* localization) {
    ProgressStore& store = ProgressStore::Instance();
    ProgressBatch batch(store);
    if (batch.GetInt(keys::kPlayerEarning) < kStartingCoins) batch.SetInt(keys::kPlayerEarning, kStartingCoins);
    // A marker that is there but damaged still says the set-up has run: running it
    // again would put the coins and the levels back to a first run's.
    if (batch.GetInt(keys::kRunningFirstTime) == 0 && !store.IsDamaged(keys::kRunningFirstTime)) {
        DebugLog::Write("Running First Time");
        RunFirstRunSetup(batch, localization);
    }
    batch.Commit();
}

void RunFirstRunSetup(Localization* localization) {
    ProgressBatch batch;
    RunFirstRunSetup(batch, localization);
}

void RunFirstRunSetup(ProgressBatch& batch, Localization* localization) {
    batch.SetInt(keys::kPlayerEarning, kStartingCoins);
    batch.SetInt(keys::kLevelLocked, 0);
    for (int truck = 1; truck < keys::kTruckCount; ++truck) batch.SetInt(keys::TruckLockKey(truck), 1);
    GameManager::Instance().mission_no = 0;
    GameManager::Instance().vehicle_number = 0;
    if (localization && localization->IsOffered("Chinese")) localization->SetCurrent("Chinese", batch);
    batch.SetInt(keys::kRunningFirstTime, kFirstRunMarker);  // last: the set-up is done
}

void UnlockAllBuses() {
    ProgressBatch batch;
    UnlockAllBuses(batch);
}

void UnlockAllBuses(ProgressBatch& batch) {
    for (int truck = 1; truck < keys::kTruckCount; ++truck) batch.SetInt(keys::TruckLockKey(truck), 0);
}

void UnlockAllLevels() { ProgressStore::Instance().SetInt(keys::kLevelLocked, kUnlockAllLevelIndex); }

void UnlockAll() {
    ProgressBatch batch;
    UnlockAllBuses(batch);
    batch.SetInt(keys::kLevelLocked, kUnlockAllLevelIndex);
}

}  // namespace hh
