#include "game/state/progress_startup.h"

#include <algorithm>
#include <set>
#include <string>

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
    if (batch.GetInt(keys::kRunningFirstTime) == 0 && !store.IsDamaged(keys::kRunningFirstTime) &&
        KeepCopyBeforeSetUp(store)) {
        DebugLog::Write("Running First Time");
        RunFirstRunSetup(batch, localization);
    }
    batch.Commit();
}

// A save without the marker that still holds coins, levels or trucks (an old save, one
// edited by hand) would lose them to the set-up: a copy of it is kept first, and where
// none can be made the set-up waits for a start where one can.
bool KeepCopyBeforeSetUp(ProgressStore& store) {
    const std::set<std::string> held = store.Keys();
    if (std::none_of(held.begin(), held.end(), [](const std::string& k) { return k != keys::kRunningFirstTime; }))
        return true;
    std::string where;
    std::string why;
    if (!store.KeepBackup(&where, &why)) {
        DebugLog::Notice("Progress file " + store.Path() + " holds progress but no first-run marker, and no copy of it "
                         "can be kept (" + why + "); the first-run set-up is left for a later start.");
        return false;
    }
    if (!where.empty())
        DebugLog::Notice("Progress file " + store.Path() + " holds progress but no first-run marker; a copy was kept as " +
                         where + " before the first-run set-up.");
    return true;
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
