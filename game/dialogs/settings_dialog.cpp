/*
 * Turns button names into steering and assist flags in the shared kit settings and shows the
 * result on screen. OnEnable refreshes the assist label on every showing but places the marker
 * only on the first; from then on Buttons moves it and writes the flags in the same call.
 */
#include "game/dialogs/settings_dialog.h"

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "vehiclekit/kit_settings.h"

namespace hh {

void SettingsDialog::OnEnable() {
    ShowBackingAssist();
    if (placed_) return;
    placed_ = true;
    const KitSettings& kit = KitSettings::Instance();
    // Tilt wins if both flags are set; with neither set the marker goes to the buttons' place at x
    // = 0.
    PlaceHighlighter(kit.useAccelerometer ? kAccelerometerX : kit.useSteeringWheel ? kSteeringX : kButtonsX);
}

void SettingsDialog::ShowBackingAssist() {
    if (Text* t = backingAssistLabel.get())
        t->text = KitSettings::Instance().trailerBackingAssist ? backingAssistOnText : backingAssistOffText;
}

void SettingsDialog::PlaceHighlighter(float x) {
    RectTransform* marker = highLighter.get();
    if (!marker) return;
    // A slide still under way would carry the marker off its new place.
    engine().tweens.Cancel(*marker);
    if (engine().clock.timeScale > 0.5) {
        Handle<RectTransform> h(marker);
        engine().tweens.Value(
            *marker, [h] { return h->anchoredPosition.x; }, [h](float v) { h->anchoredPosition.x = v; }, x,
            kSlideSeconds);
    } else {
        // The jump also sets y to 0, whereas the slide changes x alone.
        marker->anchoredPosition = glm::vec2(x, 0.0f);
    }
}

void SettingsDialog::Buttons(const std::string& name) {
    KitSettings& kit = KitSettings::Instance();
    if (name == "Steering") {
        PlaceHighlighter(kSteeringX);
        // Each style writes both flags, so a press never leaves wheel and tilt on together.
        kit.useSteeringWheel = true;
        kit.useAccelerometer = false;
    } else if (name == "Buttons") {
        PlaceHighlighter(kButtonsX);
        kit.useSteeringWheel = false;
        kit.useAccelerometer = false;
    } else if (name == "Accelerometer") {
        PlaceHighlighter(kAccelerometerX);
        kit.useSteeringWheel = false;
        kit.useAccelerometer = true;
    } else if (name == "BackingAssist") {
        kit.trailerBackingAssist = !kit.trailerBackingAssist;
        ShowBackingAssist();
    } else if (name == "Ok") {
        gameObject().SetActive(false);
    }
}

}  // namespace hh
