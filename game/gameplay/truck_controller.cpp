#include "game/gameplay/truck_controller.h"

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "game/gameplay/game_handler.h"

namespace hh {

void TruckController::Start() {
    if (!gameHandler) gameHandler = Handle<GameHandler>(engine().FindObjectOfType<GameHandler>());
}

GameHandler* TruckController::Handler() {
    // A truck made after the scene started (or a test rig) may reach here first.
    if (!gameHandler) gameHandler = Handle<GameHandler>(engine().FindObjectOfType<GameHandler>());
    return gameHandler.get();
}

void TruckController::ShowFailedPanel() {
    if (GameHandler* handler = Handler()) handler->FailMission("failed_water");
}

void TruckController::OnCollisionEnter(GameObject& other) {
    const glm::vec3 outOfPlay(kOutOfPlay);
    // Several of the truck's colliders may touch one pedestrian in the same physics step,
    // each reporting its own contact: a pedestrian already put out of play counts no more.
    const bool pedestrian = other.tag == "Pedestrain" || other.tag == "FemalePedestrain";
    if (pedestrian && other.Position() == outOfPlay) return;
    if (other.tag == "Pedestrain") {
        DebugLog::Write("Male");
        if (GameHandler* handler = Handler()) handler->PlayPedestrainVoices("Male");
        other.SetPosition(outOfPlay);
    } else if (other.tag == "FemalePedestrain") {
        if (GameHandler* handler = Handler()) handler->PlayPedestrainVoices("Female");
        other.SetPosition(outOfPlay);
    } else if (other.tag == "Water") {
        ShowFailedPanel();
    }
}

void TruckController::OnTriggerEnter(GameObject& other) {
    if (other.tag == "Water") ShowFailedPanel();
}

}  // namespace hh
