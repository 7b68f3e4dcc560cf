#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"

namespace hh {

// A static triangle mesh (ground, road, kerbs), in this object's space. Under a rigid
// body it is ignored with a log line: moving bodies need convex shapes.
class MeshCollider : public Collider {
public:
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle

    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    bool StaticOnly() const override { return true; }
};

}  // namespace hh
