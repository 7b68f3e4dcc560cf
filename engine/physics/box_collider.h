#pragma once
#include "engine/physics/collider.h"

class btBoxShape;

namespace hh {

// A box shape of `size` (full extents, metres; at least 2 mm a side) with a collision
// margin thin boxes (kerbs, plates) can bear: under a fifth of the thinnest side.
std::unique_ptr<btBoxShape> MakeBoxShape(const glm::vec3& size);

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};  // full extents, metres

    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
};

}  // namespace hh
