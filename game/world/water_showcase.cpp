/*
 * Drives the showcase camera purely from the game clock and keeps the caption in step with the
 * water shown.
 */
#include "game/world/water_showcase.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/store/localization.h"
#include "engine/ui/text.h"
#include "game/world/change_water.h"

namespace hh {

void ShowcaseDive::Update() {
    const float t = static_cast<float>(engine().clock.time);
    const float a = 0.12f * t;
    // The clamped sine is zero for half of each 16 s cycle, holding the camera 6 m above the
    // centre; at its peak, y is 6 - 7.8 = -1.8.
    const float y = 6.0f - 7.8f * std::pow(std::max(0.0f, std::sin(t * 0.39f)), 3.0f);
    const glm::vec3 at = centre + glm::vec3(radius * std::sin(a), y, radius * std::cos(a));
    const glm::vec3 look = glm::normalize(centre + glm::vec3(0.0f, -1.0f, 0.0f) - at);
    gameObject().SetPositionAndRotation(at, glm::quatLookAtLH(look, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void ShowcaseCaption::LateUpdate() {
    static const char* const kKeys[] = {"water_waves", "water_ripples", "water_calm"};
    const ChangeWater* c = change.get();
    Text* t = caption.get();
    // An index outside the three keys leaves the last caption standing.
    if (!c || !t || c->CurrentIndex() < 0 || c->CurrentIndex() > 2) return;
    const Localization& texts = Localization::Of(engine());
    t->text = texts.HasTables() ? texts.Get(kKeys[c->CurrentIndex()]) : kKeys[c->CurrentIndex()];
}

}  // namespace hh
