/*
 * Explains a failed mission and then slows the game. ShowFor hands over the reason key, OnEnable
 * turns it into text and, when time ran out, adds a line measured from the hitched trailer and the
 * bay at that moment. GamePause follows after a delay, and the buttons either load a scene or ask
 * for a video.
 */
#include "game/dialogs/mission_failed_dialog.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/store/localization.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/dialogs/rewarded_ad_dialog.h"
#include "game/gameplay/parking_point.h"
#include "game/gameplay/trailer_connector.h"
#include "game/services/vidoe_ad_not_available.h"
#include "game/services/ad_manager.h"
#include "game/state/earnings.h"
#include "game/state/game_manager.h"

namespace hh {

void MissionFailedDialog::ShowFor(GameObject* panel, const std::string& reasonKey) {
    if (!panel || panel->ActiveSelf()) return;
    // Set before the panel is activated, because OnEnable reads it to write both texts.
    if (auto* dialog = panel->GetComponent<MissionFailedDialog>()) dialog->reason = reasonKey;
    panel->SetActive(true);
}

namespace {

// Where the hitched trailer's footprint is from the delivery bay, in metres; empty when
// no trailer is hitched or the scene has no bay.
std::optional<float> HitchedTrailerFromBay(Engine& engine) {
    // The flag is checked first, so a trailer the connector refers to does not count unless it is
    // hitched.
    if (!GameManager::Instance().isTrailerAttach) return std::nullopt;
    const TrailerConnector* hitch = engine.FindObjectOfType<TrailerConnector>();
    GameObject* zone = engine.Find(ParkingPoint::kObjectName);
    const ParkingPoint* bay = zone ? zone->GetComponent<ParkingPoint>() : nullptr;
    GameObject* trailer = hitch ? hitch->trailer.get() : nullptr;
    if (!bay || !trailer) return std::nullopt;
    // The middle of the footprint the bay counts, else the trailer's own origin.
    glm::vec3 middle = trailer->Position();
    // The collider's centre is local to the body and is turned into a world position, like the
    // origin it replaces. Without a "Body" child or a box on it, the origin stays.
    if (GameObject* body = trailer->FindChild("Body"))
        if (const auto* box = body->GetComponent<BoxCollider>()) middle = body->TransformPoint(box->center);
    return bay->DistanceTo(middle);
}

}  // namespace

std::string MissionFailedDialog::TimeUpDetail(std::optional<float> metres) {
    const Localization& texts = Localization::Of(Engine::Current());
    auto text = [&](const char* key, const char* fallback) {
        // The English fallback is used only when no tables are loaded.
        return texts.HasTables() ? texts.Get(key) : std::string(fallback);
    };
    if (!metres) return text("failed_time_up_unhitched", "No trailer was hitched");
    // The 0.05 m slack keeps a hair over a whole metre from adding another: 7.04 m reads 7, 7.2 m
    // reads 8, and 0.03 m gives 0, which counts as on the bay. Negative distances are treated as
    // 0.
    const int m = int(std::ceil(std::max(0.0f, *metres) - 0.05f));
    if (m <= 0) return text("failed_time_up_on_bay", "The trailer was on the bay, not yet for 3 seconds");
    std::string line = text("failed_time_up_metres", "The trailer was {m} m from the bay");
    // Replaces the three characters of the first "{m}"; a translation without it is shown
    // unchanged.
    if (const size_t at = line.find("{m}"); at != std::string::npos) line.replace(at, 3, std::to_string(m));
    return line;
}

void MissionFailedDialog::OnEnable() {
    if (Text* t = reasonText.get()) {
        const Localization& texts = Localization::Of(engine());
        // Without tables the raw key itself is shown, or nothing when the reason is empty.
        t->text = texts.HasTables() ? texts.Get(reason.empty() ? "objective" : reason) : reason;
    }
    if (Text* d = detailText.get()) d->text = reason == "failed_time_up" ? TimeUpDetail(HitchedTrailerFromBay(engine())) : "";
    ADManager::Instance().ShowYS();
    if (RectTransform* background = backGroundRectTrans.get())
        engine().tweens.Scale(background->gameObject(), glm::vec3(1.0f), kScaleSeconds);
    // Waits until the scale-in is done, since at the paused time scale the rest of it would crawl.
    Invoke("GamePause", kPauseDelay, [this] { GamePause(); });
}

void MissionFailedDialog::GamePause() { engine().clock.timeScale = kPausedTimeScale; }

void MissionFailedDialog::Buttons(const std::string& name) {
    if (name == "GoToMenu") {
        engine().LoadScene("MainMenu");
    } else if (name == "WatchVideoAd") {
        WatchRewardedVideo(vidoeAdNotAvailableDialog, [] { AddToEarnings(RewardedAdDialog::kFreeCashReward); });
    } else if (name == "Restart") {
        engine().clock.timeScale = 1.0;
        engine().LoadScene(engine().ActiveSceneName());
    }
}

}  // namespace hh
