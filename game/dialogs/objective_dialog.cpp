/*
 * Queues the whole banner sequence on the first enable, with the hide timed for the end of the
 * fade-out (5 s + 1 s = 6 s); shown_ stops later enables from queuing it again.
 */
#include "game/dialogs/objective_dialog.h"

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

namespace hh {

void ObjectiveDialog::OnEnable() {
    if (shown_) return;
    shown_ = true;
    ui::FadeAlpha(engine(), gameObject(), 1.0f, kFadeSeconds);
    ui::FadeAlpha(engine(), gameObject(), 0.0f, kFadeSeconds).Delay(kFadeOutDelay);
    Invoke("DeActivate", kHideDelay, [this] { DeActivate(); });
}

void ObjectiveDialog::DeActivate() { gameObject().SetActive(false); }

}  // namespace hh
