#pragma once
#include <vector>

#include "engine/physics/collider.h"

namespace hh {

// Many static boxes as one collider (a town's kerbs, buildings, posts), in this
// object's space. Bodies meet them as boxes, which Bullet handles far faster than the
// same boxes as triangles, and rays hit their faces exactly. The physics world keeps
// one record for the set (one pose check a step however many boxes there are) and
// gives each box its own broadphase entry. Under a rigid body it is ignored with a log
// line, as a mesh collider is.
class BoxSetCollider : public Collider {
public:
    struct Box {
        glm::vec3 centre{0.0f};
        glm::vec3 size{1.0f};  // full extents, metres
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::vector<Box> boxes;

    // A box of `size` centred on `centre` in the space of `frame` (a matrix without
    // scale, relative to the collider's object).
    static Box In(const glm::mat4& frame, const glm::vec3& size, const glm::vec3& centre);

    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    bool StaticOnly() const override { return true; }
};

}  // namespace hh
