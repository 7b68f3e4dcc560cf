#pragma once
#include "engine/physics/collider.h"

namespace hh {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  // metres
    float height = 2.0f;  // metres, end to end, caps included
    int direction = 1;    // axis of the capsule: 0 x, 1 y, 2 z

    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
};

}  // namespace hh
