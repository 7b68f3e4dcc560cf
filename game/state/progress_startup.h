#pragma once
// The progress rules of the main menu: the start-up (coin floor, first-run set-up) and
// the unlock-all operations. They work on ProgressStore::Instance(); each operation is
// one batch, so it reaches the save whole or not at all.

namespace hh {

class Localization;
class ProgressBatch;
class ProgressStore;

inline constexpr int kStartingCoins = 1000;       // floor of the balance at each menu start
inline constexpr int kFirstRunMarker = 6676;      // "IAmRunningFirstTime" once set up
inline constexpr int kUnlockAllLevelIndex = 9;    // UnlockAllLevels opens levels 0..9

// Runs every time the main menu starts, before the garage reads any key: raises the
// balance to 1000, and on the first run runs RunFirstRunSetup, all in one batch. A
// first-run marker the save holds in damaged form counts as set.
// `localization` may be null (no language is then chosen).
void RunMenuProgressStart(Localization* localization);
// Before the set-up runs over a save holding other keys, a copy of its file is kept
// ("progress.db.backup-<time>"). False when no copy could be made: the set-up must wait.
bool KeepCopyBeforeSetUp(ProgressStore& store);

// Fresh progress: 1000 coins, level 0 only, trucks 2..6 locked, the shared state's
// mission and truck back to 0, and Chinese as the interface language when offered.
// The marker is the batch's last key.
void RunFirstRunSetup(Localization* localization);
void RunFirstRunSetup(ProgressBatch& batch, Localization* localization);

void UnlockAllBuses();   // trucks 2..6 owned; the first truck's key is left alone
void UnlockAllBuses(ProgressBatch& batch);
void UnlockAllLevels();  // "LevelLocked" = 9, even when it was higher
void UnlockAll();        // UnlockAllBuses, then UnlockAllLevels

}  // namespace hh
