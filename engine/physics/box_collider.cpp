/*
 * Builds Bullet box shapes from full extents, which the collider first scales per axis.
 */
#include "engine/physics/box_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/physics/bullet_math.h"

namespace hh {

std::unique_ptr<btBoxShape> MakeBoxShape(const glm::vec3& size) {
    // A mirroring (negative) scale gives the same box as a positive one.
    const glm::vec3 half = glm::max(glm::abs(size) * 0.5f, glm::vec3(1e-3f));
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    // The default margin eats thin boxes.
    const float thin = std::min(half.x, std::min(half.y, half.z));
    // A thinnest side of 0.1 m gives 0.02; from 0.2 m up the 0.04 cap holds.
    shape->setMargin(std::min(0.04f, thin * 0.4f));
    return shape;
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const {
    return MakeBoxShape(size * scale);
}

}  // namespace hh
