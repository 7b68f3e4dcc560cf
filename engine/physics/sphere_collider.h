/*
 * A ball-shaped collider whose single radius becomes a Bullet shape at a given scale.
 */
#pragma once
#include "engine/physics/collider.h"

namespace hh {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // metres

    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
};

}  // namespace hh
