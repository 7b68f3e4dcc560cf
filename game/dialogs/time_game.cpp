/*
 * Keeps a single ad timer across scene loads and requests an ad from FixedUpdate once TargetTime
 * has passed since the last request.
 */
#include "game/dialogs/time_game.h"

#include "engine/core/engine.h"
#include "game/services/ad_manager.h"

namespace hh {

void TimeGame::Awake() {
    if (TimeGame* kept = instance.get(); kept && kept != this) {
        engine().Destroy(gameObject());
        return;
    }
    instance = Handle<TimeGame>(this);
    engine().DontDestroyOnLoad(gameObject());
}

void TimeGame::Start() {
    time = engine().clock.time;
    started_ = true;
}

void TimeGame::FixedUpdate() {
    if (!started_ || instance.get() != this) return;
    const double now = engine().clock.time;
    if (now - time < TargetTime) return;
    // Counts from now, so a late tick is not made up: a request at 180.02 s puts the next one at
    // 360.02 s.
    time = now;
    ADManager::Instance().ShowAD("Time");
}

void PlaceTimeGame(Scene& scene, float targetTime) {
    scene.CreateObject("TimeGame").AddComponent<TimeGame>([&](TimeGame& t) { t.TargetTime = targetTime; });
}

}  // namespace hh
