#include "engine/ui/graphic.h"

#include "engine/ui/canvas_group.h"

namespace hh {

float Graphic::EffectiveAlpha() const { return color.a * CanvasGroup::GroupAlpha(gameObject()); }

float CanvasGroup::GroupAlpha(const GameObject& go) {
    float a = 1.0f;
    for (const GameObject* o = &go; o; o = o->Parent())
        for (auto* g : o->GetComponents<CanvasGroup>()) a *= g->alpha;
    return a;
}

}  // namespace hh
