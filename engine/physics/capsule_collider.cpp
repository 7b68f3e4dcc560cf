/*
 * Turns the capsule's settings into a Bullet capsule along the chosen axis, with the scale baked
 * into its dimensions.
 */
#include "engine/physics/capsule_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace hh {

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale) const {
    const int axis = std::clamp(direction, 0, 2);
    const float along = std::abs(scale[axis]);
    const float across = std::max(std::abs(scale[(axis + 1) % 3]), std::abs(scale[(axis + 2) % 3]));
    const float r = std::max(radius * across, 1e-3f);
    // Bullet's height leaves out the caps: the defaults at unit scale give 2 - 2 * 0.5 = 1. A
    // negative result becomes 0, a sphere.
    const float cylinder = std::max(height * along - 2.0f * r, 0.0f);
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default: return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

}  // namespace hh
