#include "game/widgets/video_offer.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "game/widgets/localized_label.h"

namespace hh {

void ShowVideoOffer(Button* button, LocalizedLabel* label, const char* offerKey, bool offers) {
    if (button) {
        button->interactable = offers;
        // Its words and icon fade with its face: plainly out of use.
        auto* group = button->gameObject().GetComponent<CanvasGroup>();
        if (!group) group = &button->gameObject().AddComponent<CanvasGroup>();
        group->alpha = offers ? 1.0f : kUnavailableAlpha;
    }
    if (label) {
        label->key = offers ? offerKey : kNoVideoKey;
        label->Refresh();
    }
}

}  // namespace hh
