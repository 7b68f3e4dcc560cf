/*
 * Runs the erase confirmation as two steps in one panel. Enabling it restores the question with
 * its yes and no buttons; confirming swaps them for the result and a single OK. The outcome stays
 * in erased_ until the OK press, which reloads the active scene or just closes the panel.
 */
#include "game/menu/erase_progress_dialog.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/store/localization.h"
#include "game/widgets/localized_label.h"
#include "game/state/erase_progress.h"

namespace hh {

namespace {

void SetShown(const Handle<GameObject>& go, bool shown) {
    if (GameObject* g = go.get()) g->SetActive(shown);
}

}  // namespace

void EraseProgressDialog::OnEnable() {
    // A result left from an earlier showing must not make a later OK reload the scene.
    erased_ = false;
    Say("erase_question");
    SetShown(yesButton, true);
    SetShown(noButton, true);
    SetShown(okButton, false);
}

void EraseProgressDialog::Buttons(const std::string& name) {
    if (name == "EraseYes") {
        const EraseResult r = EraseProgress(Localization::Of(engine()));
        erased_ = r.erased;
        Say(r.erased ? "erase_done" : "erase_failed");
        SetShown(yesButton, false);
        SetShown(noButton, false);
        SetShown(okButton, true);
    } else if (name == "EraseNo") {
        gameObject().SetActive(false);
    } else if (name == "EraseOk") {
        if (erased_) engine().LoadScene(engine().ActiveSceneName());
        else gameObject().SetActive(false);
    }
}

void EraseProgressDialog::Say(const char* key) {
    if (LocalizedLabel* l = message.get()) {
        l->key = key;
        l->Refresh();
    }
}

}  // namespace hh
