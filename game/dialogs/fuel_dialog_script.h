#pragma once
// The fuel panel of the gameplay screen: fuel is bought in steps of 5 units for 100
// coins, up to 100 units over the life of the scene. "Plus" adds a step when the
// working balance allows it and the cap is not reached, else shows "Max <committed>";
// "Minus" takes back a step of this opening; "Fill" charges the committed coins to the
// stored balance (read at that moment, so a reward earned behind the panel stays),
// plays the refill sound and hides the panel; "Cancel" hides it without charging;
// "FreeCash" opens the free-cash offer on top. While the panel is open the game runs
// at 1% speed; hiding it, for whatever reason, brings back normal speed.
//
// The units bought (tempFuel) count towards the cap across openings, "Cancel"ed ones
// included, until the scene is loaded again. The units paid for with "Fill" go into the
// truck's tank (FuelInTank, shown by the HUD's fuel gauge); nothing in the game burns
// fuel, so the tank only fills.

#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class AudioSource;
class Text;

class FuelDialogScript : public Component {
public:
    static constexpr int32_t kStepCoins = 100;
    static constexpr float kStepUnits = 5.0f;
    static constexpr float kCapUnits = 100.0f;  // 20 steps
    static constexpr double kOpenTimeScale = 0.01;

    Handle<Text> userEarningText;  // the working balance, "$<coins>"
    Handle<Text> fuelFillingText;  // coins committed in this opening, or "Max <coins>"
    Handle<AudioSource> audioSource;
    AudioClipRef fuelRefill;
    AudioClipRef warningClip;  // held for the layout; nothing plays it
    Handle<GameObject> rewardedAdDialog;  // the free-cash offer

    // "Plus", "Minus", "Fill", "Cancel", "FreeCash"; other names are ignored.
    void Buttons(const std::string& name);

    // Read-outs for the layout and tests.
    int32_t Earning() const { return earning; }
    int32_t FuelAmount() const { return fuelAmount; }
    float TempFuel() const { return tempFuel; }
    // Units paid for with "Fill" in this scene, 0..kCapUnits.
    float FuelInTank() const { return inTank_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Plus();
    void Minus();
    void Fill();
    void ShowTexts();

    int32_t earning = 0;     // working copy of the balance for this opening
    int32_t fuelAmount = 0;  // coins committed in this opening, a multiple of 100
    float tempFuel = 0.0f;   // units bought in this scene, kept when the panel hides
    float inTank_ = 0.0f;    // units paid for in this scene
};

}  // namespace hh
