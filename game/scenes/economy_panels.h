#pragma once
// The panels around coins and videos, as the two scenes place them:
//
//   "VidoeAdNotAvailableDialog"  the notice that no video can be shown: a shade that
//                                takes presses, its message and "Ok" on a child
//                                "BackGround" (scaled in from 0.3)
//   "RewardedAdDialog"           the free-cash offer: "Watch" (a video for 10000 coins)
//                                and "Close"
//   "FuelDialog"                 the fuel panel: balance, committed coins, "Minus",
//                                "Plus", "Cancel", "FreeCash", "Fill"
//   "Fuel"                       the gameplay screen's button that opens the fuel panel
//
// All of them are hidden when built, except the fuel button. Panels draw in the order
// they are built: build the fuel panel first, then the offer, then the notice, so each
// opens on top of the one it is opened from. Texts come from the interface tables and
// follow the language.

#include <glm/glm.hpp>

#include "engine/core/handle.h"
#include "game/scenes/scene_panel.h"

namespace hh {

class Button;
class FuelDialogScript;
class GameObject;
class RectTransform;
class RewardedAdDialog;
class Text;
class VidoeAdNotAvailable;

struct VideoNotice {
    Handle<GameObject> root;
    Handle<RectTransform> background;
    Handle<VidoeAdNotAvailable> dialog;
};
VideoNotice BuildVideoNotice(GameObject& canvas);

using FreeCashOffer = ScenePanel<RewardedAdDialog>;
// `balance` (optional) is a plain-number balance text refreshed when a video pays.
FreeCashOffer BuildFreeCashOffer(GameObject& canvas, const Handle<GameObject>& notice,
                                 const Handle<Text>& balance = {});

struct FuelPanel {
    Handle<GameObject> root;
    Handle<FuelDialogScript> dialog;
    Handle<Text> balance;    // userEarningText
    Handle<Text> committed;  // fuelFillingText
};
// The panel, and its refill sound on an object of its own under `canvas` (a source on
// the panel would be cut off by the panel hiding in the same step).
FuelPanel BuildFuelPanel(GameObject& canvas, const Handle<GameObject>& freeCashOffer);

// The round fuel button under `parent`, at `position` from its top-left corner.
Button& BuildFuelButton(GameObject& parent, const Handle<GameObject>& fuelPanel, glm::vec2 position);

}  // namespace hh
