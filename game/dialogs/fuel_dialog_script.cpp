/*
 * Buys fuel against a working copy of the stored balance. Showing the panel loads the copy, plus
 * and minus steps move coins between it and the committed amount, and only Fill writes to the
 * store. Hiding the panel drops the copy and the commitment, while the bought and paid units carry
 * over to the next showing.
 */
#include "game/dialogs/fuel_dialog_script.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/store/progress_store.h"
#include "engine/ui/text.h"
#include "game/state/earnings.h"
#include "game/state/progress_keys.h"

namespace hh {

void FuelDialogScript::OnEnable() {
    if (AudioSource* source = audioSource.get()) {
        source->loop = false;
        source->clip = fuelRefill;
    }
    earning = ProgressStore::Instance().GetInt(progress_keys::kPlayerEarning);
    if (Text* t = userEarningText.get()) t->text = "$" + std::to_string(earning);
    if (Text* t = fuelFillingText.get()) t->text = "0";
    engine().clock.timeScale = kOpenTimeScale;
}

// Hiding clears the commitment, so Fill has to charge it and work out the units before it hides
// the panel.
void FuelDialogScript::OnDisable() {
    earning = 0;
    fuelAmount = 0;
    engine().clock.timeScale = 1.0;
}

void FuelDialogScript::Buttons(const std::string& name) {
    if (name == "Plus") {
        Plus();
    } else if (name == "Minus") {
        Minus();
    } else if (name == "Fill") {
        Fill();
    } else if (name == "Cancel") {
        gameObject().SetActive(false);
    } else if (name == "FreeCash") {
        if (GameObject* offer = rewardedAdDialog.get()) offer->SetActive(true);
    }
}

void FuelDialogScript::Plus() {
    // Either limit refuses the step, so "Max" can mean too few coins as well as a full cap. In a
    // fresh scene with 250 coins, two steps leave 50 and commit 200; the third shows "Max 200".
    if (earning < kStepCoins || !(tempFuel < kCapUnits)) {
        if (Text* t = fuelFillingText.get()) t->text = "Max " + std::to_string(fuelAmount);
        return;
    }
    earning -= kStepCoins;
    fuelAmount += kStepCoins;
    tempFuel += kStepUnits;
    ShowTexts();
}

void FuelDialogScript::Minus() {
    // The bound is this opening's commitment, not tempFuel, so units from earlier openings cannot
    // be taken back.
    if (fuelAmount < kStepCoins) return;
    earning += kStepCoins;
    fuelAmount -= kStepCoins;
    tempFuel -= kStepUnits;
    ShowTexts();
}

void FuelDialogScript::Fill() {
    engine().clock.timeScale = 1.0;
    if (fuelAmount > 0) {
        if (AudioSource* source = audioSource.get()) {
            source->clip = fuelRefill;
            source->Play();
        }
        // Taken from the balance as stored now: coins earned while the panel was open
        // stay. The working copy plus the committed coins never exceeds it, so the
        // balance cannot go below 0.
        AddToEarnings(-fuelAmount);
        // The division is exact because fuelAmount only moves in whole steps: 300 coins are 3
        // steps, so 15 units.
        inTank_ = std::min(kCapUnits, inTank_ + kStepUnits * float(fuelAmount / kStepCoins));
    }
    gameObject().SetActive(false);
}

void FuelDialogScript::ShowTexts() {
    if (Text* t = userEarningText.get()) t->text = "$" + std::to_string(earning);
    if (Text* t = fuelFillingText.get()) t->text = std::to_string(fuelAmount);
}

}  // namespace hh
