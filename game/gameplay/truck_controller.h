#pragma once
// The truck's collision rules, on the truck's root. By the tag of what the truck
// touches: a pedestrian ("Pedestrain" male, "FemalePedestrain" female) shouts and is
// moved far out of the playing area, where it is not hit again; water ("Water"), by
// solid contact or by entering a water trigger, shows the failed panel whatever state
// the mission is in.
//
// Contact and trigger handlers run after the physics step that produced them.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class GameHandler;

class TruckController : public Component {
public:
    // Where a pedestrian that was run over is put (world metres).
    static constexpr float kOutOfPlay = 50000.0f;

    Handle<GameHandler> gameHandler;  // the scene's only GameHandler, found at scene start

    void Start() override;
    void OnCollisionEnter(GameObject& other) override;
    void OnTriggerEnter(GameObject& other) override;

private:
    GameHandler* Handler();
    void ShowFailedPanel();
};

}  // namespace hh
