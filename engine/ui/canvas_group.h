#pragma once
// Opacity of a panel and all its children.

#include "engine/core/component.h"

namespace hh {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;          // 0..1, multiplies the children's alpha
    bool blocksRaycasts = true;  // false lets presses through to what lies beneath

    // The product of the groups on this object and its parents.
    static float GroupAlpha(const GameObject& go);
};

}  // namespace hh
