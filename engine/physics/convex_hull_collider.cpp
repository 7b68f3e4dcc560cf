#include "engine/physics/convex_hull_collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/check.h"

namespace hh {

std::unique_ptr<btCollisionShape> ConvexHullCollider::CreateShape(const glm::vec3& scale) const {
    if (!HH_CHECK(points.size() >= 4, "physics: convex hull of " + gameObject().name + " needs at least 4 points"))
        return nullptr;
    auto hull = std::make_unique<btConvexHullShape>();
    for (const glm::vec3& p : points) hull->addPoint(btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z), false);
    hull->recalcLocalAabb();
    // Bullet grows a hull by its margin: keep the grown hull close to the points.
    hull->setMargin(0.01f);
    return hull;
}

}  // namespace hh
