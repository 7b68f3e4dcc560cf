#pragma once
// Something drawn on the canvas with a colour (straight alpha).

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace hh {

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};  // rgba 0..1
    bool raycastTarget = true;  // may catch a press meant for what lies beneath

    // Alpha as drawn: own alpha times every opacity group up the hierarchy.
    float EffectiveAlpha() const;
};

}  // namespace hh
