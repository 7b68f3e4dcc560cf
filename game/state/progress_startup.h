#pragma once
// The progress rules of the main menu: the start-up (coin floor, first-run set-up) and
// the unlock-all operations. They work on ProgressStore::Instance().

namespace hh {

class Localization;

inline constexpr int kStartingCoins = 1000;       // floor of the balance at each menu start
inline constexpr int kFirstRunMarker = 6676;      // "IAmRunningFirstTime" once set up
inline constexpr int kUnlockAllLevelIndex = 9;    // UnlockAllLevels opens levels 0..9

// Runs every time the main menu starts, before the garage reads any key: raises the
// balance to 1000, and on the first run marks it and runs RunFirstRunSetup.
// `localization` may be null (no language is then chosen).
void RunMenuProgressStart(Localization* localization);

// Fresh progress: 1000 coins, level 0 only, trucks 2..6 locked, the shared state's
// mission and truck back to 0, and Chinese as the interface language when offered.
void RunFirstRunSetup(Localization* localization);

void UnlockAllBuses();   // trucks 2..6 owned; the first truck's key is left alone
void UnlockAllLevels();  // "LevelLocked" = 9, even when it was higher
void UnlockAll();        // UnlockAllBuses, then UnlockAllLevels

}  // namespace hh
