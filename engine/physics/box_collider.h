#pragma once
#include "engine/physics/collider.h"

namespace hh {

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};  // full extents, metres

    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
};

}  // namespace hh
