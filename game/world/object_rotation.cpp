#include "game/world/object_rotation.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"

namespace hh {

void ObjectRotation::Update() {
    if (!(x || y || z) || speed == 0.0f) return;
    const float a = glm::radians(speed * static_cast<float>(engine().clock.deltaTime));
    glm::quat& r = gameObject().localRotation;
    // Turning about an own axis: the turn comes after the current rotation.
    if (x) r = r * glm::angleAxis(a, glm::vec3(1.0f, 0.0f, 0.0f));
    if (y) r = r * glm::angleAxis(a, glm::vec3(0.0f, 1.0f, 0.0f));
    if (z) r = r * glm::angleAxis(a, glm::vec3(0.0f, 0.0f, 1.0f));
    r = glm::normalize(r);
}

}  // namespace hh
