#include "game/gameplay/parking_point.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "game/gameplay/game_handler.h"
#include "game/gameplay/trailer_connector.h"
#include "game/state/game_manager.h"

namespace hh {

void ParkingPoint::Start() {
    rend = Handle<MeshRenderer>(gameObject().GetComponent<MeshRenderer>());
    // The zone scrolls a material of its own, not one it may share with other surfaces.
    if (MeshRenderer* r = rend.get())
        if (r->material) r->material = std::make_shared<Material>(*r->material);
    ShowCountdown(false);
}

void ParkingPoint::Update() {
    if (MeshRenderer* r = rend.get(); r && r->material) {
        const float t = static_cast<float>(engine().clock.time);
        r->material->SetTextureOffset("_MainTex", glm::vec2(0.0f, t * scrollSpeed));
    }
    if (TextMesh* label = countdownLabel.get(); label && Counting()) {
        const double left = parkingTime - (engine().clock.time - countStart_);
        label->text = std::to_string(std::max(1, int(std::ceil(left - 1e-6))));
    }
}

float ParkingPoint::DistanceTo(const glm::vec3& point) const {
    // In the bay's own frame: x across, z along, centred on the zone's origin.
    const glm::vec3 local = glm::inverse(gameObject().Rotation()) * (point - gameObject().Position());
    const float dx = std::max(0.0f, std::abs(local.x) - 0.5f * baySize.x);
    const float dz = std::max(0.0f, std::abs(local.z) - 0.5f * baySize.y);
    return std::sqrt(dx * dx + dz * dz);
}

void ParkingPoint::ShowCountdown(bool shown) {
    if (TextMesh* label = countdownLabel.get()) {
        if (shown) label->text = std::to_string(int(std::ceil(parkingTime)));
        if (label->gameObject().ActiveSelf() != shown) label->gameObject().SetActive(shown);
    }
}

void ParkingPoint::OnTriggerEnter(GameObject& other) {
    if (other.tag != "Trailer") return;
    std::erase_if(inside_, [](const Handle<GameObject>& h) { return !h; });
    if (std::none_of(inside_.begin(), inside_.end(), [&](const Handle<GameObject>& h) { return h.get() == &other; }))
        inside_.emplace_back(&other);
    // A second footprint arriving (in the same physics step or later) joins the running wait.
    if (Counting() || completedMission_ == GameManager::Instance().mission_no) return;
    countStart_ = engine().clock.time;
    ShowCountdown(true);
    StartRoutine(kRoutineName, ParkingTime());
}

void ParkingPoint::OnTriggerExit(GameObject& other) {
    if (other.tag != "Trailer") return;
    std::erase_if(inside_, [&](const Handle<GameObject>& h) { return !h || h.get() == &other; });
    if (!inside_.empty()) return;
    StopRoutine(kRoutineName);
    ShowCountdown(false);
}

Routine ParkingPoint::ParkingTime() {
    co_await WaitSeconds{parkingTime};
    ShowCountdown(false);

    GameManager& gm = GameManager::Instance();
    // Claimed before anything else runs: the bookkeeping below moves to the next mission,
    // and nothing of this one may complete a second time.
    if (completedMission_ == gm.mission_no) co_return;
    completedMission_ = gm.mission_no;
    gm.isMissionDone = true;
    if (TrailerConnector* hitch = engine().FindObjectOfType<TrailerConnector>()) hitch->DetachTrailer();

    GameObject* handlerObject = engine().Find(GameHandler::kObjectName);
    GameHandler* handler = handlerObject ? handlerObject->GetComponent<GameHandler>() : nullptr;
    if (!handler) {
        DebugLog::Write("ParkingPoint: no GameHandler in the scene; the delivery is not booked");
        co_return;
    }
    if (Text* display = handler->mission_time_text.get()) gm.end_mission_time = display->text;
    handler->SetNextMission();
}

}  // namespace hh
