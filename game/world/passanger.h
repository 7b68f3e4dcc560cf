#pragma once
// A person waiting at a bus stop. Told to (RunAnimaiton), it turns towards a target
// and walks there at 1.2 m/s with its "Walk" animation on. On a walk to its
// destination it stops 2 m short and switches the walk off once; on any other walk it
// comes to rest exactly on the target's point at its own height. Nothing in the game
// sends the walk command today, so every passenger stands at its stop.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class Animator;

class Passanger : public Component {
public:
    static constexpr float kWalkSpeed = 1.2f;      // m/s of game time
    static constexpr float kStopShort = 2.0f;      // m from a destination target

    std::string source_stop_tag = "StopA";  // cleared by the walk command
    std::string dest_stop_tag = "StopB";
    int32_t fair = 100;                     // the fare
    bool is_move = false;                   // walking; forced off when the scene starts
    Handle<GameObject> target;              // walked to; set by the walk command
    bool is_destination = false;            // this walk ends at the destination: stop short of it
    bool allow_to_enter = true;             // may still board; cleared on reaching the destination

    void Start() override;
    void Update() override;
    // The walk command: walk to `target_position` (moved to this passenger's height
    // first); `is_m` switches walking on. The walk animation goes on either way.
    void RunAnimaiton(GameObject& target_position, bool is_m);

private:
    void SetWalk(bool on);
    Handle<Animator> anim;
};

}  // namespace hh
