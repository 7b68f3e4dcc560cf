/*
 * Sets the pose afresh each frame from game time and the position saved in Start, so nothing
 * drifts, but later moves of the object are overwritten.
 */
#include "game/world/marker_spin.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"

namespace hh {

void MarkerSpin::Start() { base_ = gameObject().localPosition; }

void MarkerSpin::Update() {
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    const float t = static_cast<float>(engine().clock.time);
    gameObject().localRotation = glm::angleAxis(glm::radians(std::fmod(t * turnRate, 360.0f)), up);
    gameObject().localPosition = base_ + up * (bob * std::sin(t * 2.0f));
}

}  // namespace hh
