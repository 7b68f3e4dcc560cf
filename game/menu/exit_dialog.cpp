#include "game/menu/exit_dialog.h"

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"

namespace hh {

void ExitDialog::OnEnable() {
    ui::SetClosing(gameObject(), false);
    ScalePanel(1.0f);
}

void ExitDialog::Buttons(const std::string& name) {
    if (name == "No") {
        ui::SetClosing(gameObject(), true);  // keys reach the menu while it shrinks
        ScalePanel(kShrunkScale);
        Invoke("DisableDialog", kPopSeconds, [this] { DisableDialog(); });
    } else if (name == "Yes") {
        engine().Quit();
    } else if (name == "RateUs") {
        // No behaviour of its own.
    }
}

void ExitDialog::DisableDialog() { gameObject().SetActive(false); }

void ExitDialog::ScalePanel(float to) {
    RectTransform* panel = backGroundRectTrans.get();
    if (!panel) return;
    // A pop still running (shown and at once dismissed) gives way to the new one.
    engine().tweens.Cancel(panel->gameObject());
    engine().tweens.Scale(panel->gameObject(), glm::vec3(to), kPopSeconds);
}

}  // namespace hh
