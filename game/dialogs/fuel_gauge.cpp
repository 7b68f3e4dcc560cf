/*
 * Polls the fuel panel's paid units each frame and redraws the bar and the text only when the
 * share changes.
 */
#include "game/dialogs/fuel_gauge.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/dialogs/fuel_dialog_script.h"

namespace hh {

void FuelGauge::Update() {
    const FuelDialogScript* fuel = fuelDialog.get();
    const float units = fuel ? fuel->FuelInTank() : 0.0f;
    const float share = std::clamp(units / FuelDialogScript::kCapUnits, 0.0f, 1.0f);
    // The initial -1 lies outside the clamped range, so the first frame draws even an empty tank.
    if (share == shown_) return;
    shown_ = share;
    if (RectTransform* r = bar.get()) {
        // At 25 units on a 100 wide track the bar is 25 wide and sits at 12.5.
        r->sizeDelta.x = trackWidth * share;
        r->anchoredPosition.x = 0.5f * r->sizeDelta.x;  // anchored at the track's left edge
    }
    if (Text* t = amount.get())
        t->text = std::to_string(int(std::lround(units))) + "/" +
                  std::to_string(int(std::lround(FuelDialogScript::kCapUnits)));
}

}  // namespace hh
