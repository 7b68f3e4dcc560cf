/*
 * Works through early returns, so the timer is reached only in the gameplay scene with a handler
 * found and the completed panel visible. Both cached handles are filled again when they test
 * empty.
 */
#include "game/autopilot/autopilot_spectator.h"

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/autopilot/autopilot.h"
#include "game/gameplay/game_handler.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/mission_layout.h"
#include "game/state/game_manager.h"

namespace hh {

namespace {
bool Shown(const Handle<GameObject>& go) { return go && go->ActiveInHierarchy(); }
}  // namespace

void AutopilotSpectator::Tick(Engine& engine) {
    if (engine.ActiveSceneName() != kGamePlaySceneName) return;
    // Found once per scene: a scene-wide search every frame would cost.
    if (!handler_) handler_ = Handle<GameHandler>(engine.FindObjectOfType<GameHandler>());
    GameHandler* h = handler_.get();
    if (!h) return;
    if (Shown(h->helpDialog)) ui::PressButton(engine, "Close");
    if (!pilot_) pilot_ = Handle<Autopilot>(engine.ActiveScene().CreateObject("Autopilot").AddComponent<Autopilot>());

    if (!Shown(h->missionCompleteDialog)) {
        // Cleared while the panel is hidden, so each showing is timed from its own first tick.
        completedSince_ = -1.0;
        return;
    }
    if (completedSince_ < 0.0) completedSince_ = engine.clock.time;
    const bool last = GameManager::Instance().mission_no >= kMissionCount - 1;
    // A panel first seen at 100.0 s is pressed from 104.0 s on; a failed press keeps the timer, so
    // the next tick tries again.
    if (!last && engine.clock.time - completedSince_ >= kPanelSeconds && ui::PressButton(engine, "Next"))
        completedSince_ = -1.0;
}

}  // namespace hh
