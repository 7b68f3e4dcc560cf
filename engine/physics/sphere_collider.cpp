/*
 * Builds a Bullet sphere from the largest absolute axis scale, at least 1 mm: radius 0.5 scaled
 * (1, -3, 2) gives 1.5.
 */
#include "engine/physics/sphere_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace hh {

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale) const {
    const float s = std::max(std::abs(scale.x), std::max(std::abs(scale.y), std::abs(scale.z)));
    return std::make_unique<btSphereShape>(std::max(radius * s, 1e-3f));
}

}  // namespace hh
