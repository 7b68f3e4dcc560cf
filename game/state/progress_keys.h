#pragma once
// Every key of the progress store, spelled exactly as saved games have them.
//
//   PlayerEarning        coin balance (raised to 1000 at each main menu start)
//   IAmRunningFirstTime  0 until the first-run set-up has run; then 6676
//   LevelLocked          index of the highest unlocked level (0..LevelLocked playable)
//   SelectedVehcile      truck index 0..5 last selected in the garage
//   Audio                1 sound on in the gameplay scene; anything else sound off
//   Voltrak1..Voltrak6   truck ownership: 1 locked (for sale), 0 owned

#include <string>

namespace hh::progress_keys {

inline constexpr const char* kPlayerEarning = "PlayerEarning";
inline constexpr const char* kRunningFirstTime = "IAmRunningFirstTime";
inline constexpr const char* kLevelLocked = "LevelLocked";
inline constexpr const char* kSelectedVehicle = "SelectedVehcile";
inline constexpr const char* kAudio = "Audio";
inline constexpr const char* kTruckLockStem = "Voltrak";

inline constexpr int kTruckCount = 6;
inline constexpr int kLastLevel = 14;  // levels 0..14

// The lock key of truck index 0..5: the name of its template, "Voltrak1".."Voltrak6".
inline std::string TruckLockKey(int truckIndex) {
    return kTruckLockStem + std::to_string(truckIndex + 1);
}

}  // namespace hh::progress_keys
