#pragma once
// A pedestrian strolling back and forth along the pavement. Once something has moved it
// far from its beat (the truck's collision rules put a run-over pedestrian out of play)
// it stands where it was put.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace hh {

class PavementStroll : public Component {
public:
    float length = 4.0f;  // metres of the beat
    float speed = 1.1f;   // m/s

    void Start() override;
    void Update() override;

private:
    glm::vec3 home_{0.0f};
    glm::quat facing_{1.0f, 0.0f, 0.0f, 0.0f};
    float walked_ = 0.0f;
    float offset_ = 0.0f;
};

}  // namespace hh
