#pragma once
// The state carried from scene to scene: the player's choices in the main menu and the
// running mission's results. A plain object owned by the running engine (one per play
// session; the game runs one engine per process), created on first use and never reset
// by scene loads; what must outlive the process is in the progress store. Callers fetch
// it through Instance() every time and keep no reference across frames.

#include <cstdint>
#include <string>

namespace hh {

class GameManager {
public:
    bool isTrailerAttach = false;   // a trailer is hitched to the truck
    bool isMissionDone = false;     // the active mission's trailer was delivered
    bool isToBusUnLock = false;     // next main menu start goes straight to truck selection
    bool isGamePlay = true;         // the gameplay scene is the current scene
    bool isFromMainMenu = true;     // gameplay entered from the menu: show help once
    int32_t mission_no = 0;         // index of the active mission, from 0
    int32_t vehicle_number = 0;     // selected truck index 0..5 (template Voltrak<n+1>)
    int32_t unlock_vehicle_index = 0;  // truck the garage shows via isToBusUnLock
    int32_t mission_reward = 0;     // coins the hitched trailer's delivery pays
    std::string end_mission_time = "00:00";  // countdown text at the last delivery

    // The board of the running engine.
    static GameManager& Instance();
};

}  // namespace hh
