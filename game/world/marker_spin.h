#pragma once
// The hitched marker's arrow: turns slowly and bobs, so it catches the eye from afar.

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace hh {

class MarkerSpin : public Component {
public:
    float turnRate = 90.0f;  // degrees per second
    float bob = 0.6f;        // metres up and down

    void Start() override;
    void Update() override;

private:
    glm::vec3 base_{0.0f};
};

}  // namespace hh
