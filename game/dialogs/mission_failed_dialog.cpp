#include "game/dialogs/mission_failed_dialog.h"

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "game/services/ad_manager.h"

namespace hh {

void MissionFailedDialog::OnEnable() {
    ADManager::Instance().ShowYS();
    if (RectTransform* background = backGroundRectTrans.get())
        engine().tweens.Scale(background->gameObject(), glm::vec3(1.0f), kScaleSeconds);
    Invoke("GamePause", kPauseDelay, [this] { GamePause(); });
}

void MissionFailedDialog::GamePause() { engine().clock.timeScale = kPausedTimeScale; }

void MissionFailedDialog::Buttons(const std::string& name) {
    if (name == "GoToMenu") {
        engine().LoadScene("MainMenu");
    } else if (name == "WatchVideoAd") {
        // No behaviour of its own.
    } else if (name == "Restart") {
        engine().clock.timeScale = 1.0;
        engine().LoadScene(engine().ActiveSceneName());
    }
}

}  // namespace hh
