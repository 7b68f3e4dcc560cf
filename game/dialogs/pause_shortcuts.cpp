/*
 * Turns Escape, Start, F and a lost window focus into panel actions, once per frame. The
 * navigator's candidate buttons tell whether a panel is up: none means the way is free, otherwise
 * they are the top panel's buttons. Escape and Start first try to close that panel, and open the
 * pause menu only when there was nothing to close.
 */
#include "game/dialogs/pause_shortcuts.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/app_focus.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_navigator.h"
#include "game/dialogs/game_paused_dialog.h"
#include "game/gameplay/game_handler.h"
#include "game/services/ad_manager.h"
#include "game/state/game_manager.h"

namespace hh {

void PauseShortcuts::OnEnable() {
    // The listener keeps a handle instead of a bare pointer, so a call that comes after this
    // component is gone does nothing.
    Handle<PauseShortcuts> self(this);
    focusListener_ = AppFocus::AddListener([self](bool focused) {
        if (PauseShortcuts* s = self.get(); s && !focused) s->focusLost_ = true;
    });
}

void PauseShortcuts::OnDisable() {
    if (focusListener_ >= 0) AppFocus::RemoveListener(focusListener_);
    focusListener_ = -1;
    // Drops a loss not yet acted on, so enabling this again does not open the menu for an old
    // event.
    focusLost_ = false;
}

void PauseShortcuts::Update() {
    // Handled ahead of the input check, so losing focus opens the menu even without an Input
    // system.
    if (focusLost_) {
        focusLost_ = false;
        OpenPauseMenu(false);
    }
    Input* input = engine().GetSystem<Input>();
    if (!input) return;
    if (input->GetKeyDown(Key::F)) ToggleFuelPanel();
    const bool escape = input->GetKeyDown(Key::Escape);
    const bool start = input->GetButtonDown(GamepadButton::Start);
    if (!escape && !start) return;
    if (!CloseTopPanel()) OpenPauseMenu(true);
}

bool PauseShortcuts::CloseTopPanel() {
    // The pause menu on its way out is brought back (OpenPauseMenu), not closed again.
    if (GamePausedDialog* pause = pauseDialog.get(); pause && pause->IsClosing()) return false;
    const std::vector<Button*> top = ui::FocusNavigator::Candidates(engine());
    if (top.empty()) return false;
    // The names are the outer loop, so their order decides and not the buttons' order: a panel
    // with both "Cancel" and "Resume" is closed through "Resume".
    for (const char* name : kCloseButtons)
        for (Button* b : top)
            if (b->gameObject().name == name) {
                b->Click();
                return true;
            }
    return true;  // a panel without a way out (a result panel): the key does nothing
}

void PauseShortcuts::ToggleFuelPanel() {
    GameObject* fuel = fuelPanel.get();
    if (!fuel || !GameManager::Instance().isGamePlay) return;
    const std::vector<Button*> top = ui::FocusNavigator::Candidates(engine());
    if (fuel->ActiveInHierarchy()) {
        // Only while the fuel panel itself is on top (not the free-cash offer over it).
        for (Button* b : top) {
            if (b->gameObject().name != "Cancel") continue;
            // Other panels can have a "Cancel" too, so the parents are walked up to confirm that
            // this one belongs to the fuel panel.
            for (const GameObject* up = b->gameObject().Parent(); up; up = up->Parent())
                if (up == fuel) return b->Click();
        }
        return;
    }
    if (!top.empty()) return;  // another panel is up
    fuel->SetActive(true);
    std::vector<Button*> buttons;
    fuel->GetComponentsInChildren<Button>(buttons);
    Input* input = engine().GetSystem<Input>();
    for (Button* b : buttons)
        if (input && b->gameObject().name == "Plus") input->Focus().Focus(*b);
}

bool PauseShortcuts::OpenPauseMenu(bool fromKey) {
    GamePausedDialog* pause = pauseDialog.get();
    if (!pause || !GameManager::Instance().isGamePlay) return false;
    // A closing menu is reopened without the check for open panels and without the pause button's
    // path, so the advertisement is requested here.
    if (pause->IsClosing()) {
        ADManager::Instance().ShowPause();
        pause->Show();
    } else {
        if (!ui::FocusNavigator::Candidates(engine()).empty()) return false;  // a panel is up
        if (GameHandler* handler = gameHandler.get()) handler->Buttons("Pause");
        else pause->Show();
    }
    // Success is read from the menu itself, whichever path was taken, so focus is not moved to the
    // button of a menu that did not open.
    if (!pause->gameObject().ActiveInHierarchy()) return false;
    if (fromKey)
        if (Input* input = engine().GetSystem<Input>(); input && resumeButton) input->Focus().Focus(*resumeButton);
    return true;
}

}  // namespace hh
