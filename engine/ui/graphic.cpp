#include "engine/ui/graphic.h"

#include "engine/ui/canvas_group.h"

namespace hh {

float Graphic::EffectiveAlpha() const { return color.a * CanvasGroup::GroupAlpha(gameObject()); }

float CanvasGroup::GroupAlpha(const GameObject& go) {
    float a = 1.0f;
    // Drawing asks for every widget every frame: components are read in place, with no
    // list built per object.
    for (const GameObject* o = &go; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) a *= g->alpha;
    return a;
}

}  // namespace hh
