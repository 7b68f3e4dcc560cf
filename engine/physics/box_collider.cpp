#include "engine/physics/box_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/physics/bullet_math.h"

namespace hh {

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const {
    const glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(1e-3f));
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    // The default margin eats thin boxes (kerbs, plates): keep it under a fifth of the
    // thinnest side.
    const float thin = std::min(half.x, std::min(half.y, half.z));
    shape->setMargin(std::min(0.04f, thin * 0.4f));
    return shape;
}

}  // namespace hh
