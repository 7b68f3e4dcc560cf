/*
 * Scrolls the zone's surface and times deliveries. A trailer entering starts ParkingTime and one
 * leaving stops it by the same routine name. When the wait runs out, the routine updates the
 * shared GameManager, has the hitch let go and hands over to the controller. A zone without a
 * renderer merely skips the scrolling.
 */
#include "game/gameplay/parking_point.h"

#include <memory>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/gameplay/game_handler.h"
#include "game/gameplay/trailer_connector.h"
#include "game/state/game_manager.h"

namespace hh {

void ParkingPoint::Start() {
    rend = Handle<MeshRenderer>(gameObject().GetComponent<MeshRenderer>());
    // The zone scrolls a material of its own, not one it may share with other surfaces.
    if (MeshRenderer* r = rend.get())
        if (r->material) r->material = std::make_shared<Material>(*r->material);
}

void ParkingPoint::Update() {
    MeshRenderer* r = rend.get();
    if (!r || !r->material) return;
    const float t = static_cast<float>(engine().clock.time);
    r->material->SetTextureOffset("_MainTex", glm::vec2(0.0f, t * scrollSpeed));
}

void ParkingPoint::OnTriggerEnter(GameObject& other) {
    if (other.tag == "Trailer") StartRoutine(kRoutineName, ParkingTime());
}

void ParkingPoint::OnTriggerExit(GameObject& other) {
    if (other.tag == "Trailer") StopRoutine(kRoutineName);
}

Routine ParkingPoint::ParkingTime() {
    // This is the routine's only wait, so an exit can cancel a delivery before it is booked but
    // not halfway through.
    co_await WaitSeconds{parkingTime};

    GameManager& gm = GameManager::Instance();
    // From here NextGoal returns nothing, so the trailer freed below is not offered as the next
    // goal.
    gm.isMissionDone = true;
    if (TrailerConnector* hitch = engine().FindObjectOfType<TrailerConnector>()) hitch->DetachTrailer();

    GameObject* handlerObject = engine().Find(GameHandler::kObjectName);
    GameHandler* handler = handlerObject ? handlerObject->GetComponent<GameHandler>() : nullptr;
    if (!handler) {
        DebugLog::Write("ParkingPoint: no GameHandler in the scene; the delivery is not booked");
        co_return;
    }
    // Copied before SetNextMission, so the recorded time is in place when that runs.
    if (Text* display = handler->mission_time_text.get()) gm.end_mission_time = display->text;
    handler->SetNextMission();
}

}  // namespace hh
