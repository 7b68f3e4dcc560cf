#pragma once
#include <vector>

#include "engine/physics/collider.h"

namespace hh {

// The convex hull of a point cloud (a cab, a tank end), in this object's space.
class ConvexHullCollider : public Collider {
public:
    std::vector<glm::vec3> points;

    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
};

}  // namespace hh
