/*
 * Runs the pause menu through two delayed calls: one slows the clock after the scale-in, the other
 * hides the panel after the scale-out. closing_ marks the time between "Resume" and that hide,
 * when presses are dropped and Show can start the showing over.
 */
#include "game/dialogs/game_paused_dialog.h"

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "game/services/ad_manager.h"

namespace hh {

void GamePausedDialog::OnEnable() {
    closing_ = false;
    ui::SetClosing(gameObject(), false);
    ScaleBackground(1.0f);
    Invoke("PauseGame", kPauseDelay, [this] { PauseGame(); });
}

void GamePausedDialog::OnDisable() {
    // Hidden by anything (a scene load included): nothing of this showing stays pending.
    closing_ = false;
    CancelInvoke("PauseGame");
    CancelInvoke("DisableDialog");
}

void GamePausedDialog::Show() {
    if (!gameObject().ActiveSelf()) {
        gameObject().SetActive(true);
        return;
    }
    if (!closing_) return;
    // The panel is still active here, so activating it would not start a new showing. The pending
    // hide goes first, or it would close the reopened menu; OnEnable is then called directly to
    // clear closing_ and schedule the pause again.
    CancelInvoke("DisableDialog");
    OnEnable();
}

void GamePausedDialog::ScaleBackground(float to) {
    if (RectTransform* background = backGroundRectTrans.get()) {
        // Stops a scale still running, so that opening and closing do not both drive the same
        // object.
        engine().tweens.Cancel(background->gameObject());
        engine().tweens.Scale(background->gameObject(), glm::vec3(to), kScaleSeconds);
    }
}

void GamePausedDialog::PauseGame() { engine().clock.timeScale = kPausedTimeScale; }

void GamePausedDialog::DisableDialog() { gameObject().SetActive(false); }

void GamePausedDialog::Buttons(const std::string& name) {
    if (closing_) return;
    if (name == "Resume") {
        CancelInvoke("PauseGame");
        // Must come before the scale-out and the delayed hide: at the paused scale of 0.0001 their
        // 0.25 s would take about 2500 s.
        engine().clock.timeScale = 1.0;
        closing_ = true;
        ui::SetClosing(gameObject(), true);  // the game's keys (the map's M) work while it shrinks
        ScaleBackground(kClosedScale);
        Invoke("DisableDialog", kScaleSeconds, [this] { DisableDialog(); });
    } else if (name == "GoToMenu") {
        ADManager::Instance().ShowYS();
        engine().LoadScene("MainMenu");
    } else if (name == "Settings") {
        ADManager::Instance().ShowYS();
        if (GameObject* settings = settingsDialog.get()) settings->SetActive(true);
    } else if (name == "BuyFuel") {
        GameObject* fuel = fuelDialog.get();
        if (!fuel) return;
        CancelInvoke("PauseGame");
        // This path has no scale-out, so an unfinished scale-in is stopped and the closed size is
        // set directly.
        if (RectTransform* background = backGroundRectTrans.get()) {
            engine().tweens.Cancel(background->gameObject());
            background->gameObject().localScale = glm::vec3(kClosedScale);  // where the next showing starts
        }
        gameObject().SetActive(false);
        fuel->SetActive(true);
    } else if (name == "Restart") {
        ADManager::Instance().ShowYS();
        engine().LoadScene(engine().ActiveSceneName());
    }
}

}  // namespace hh
