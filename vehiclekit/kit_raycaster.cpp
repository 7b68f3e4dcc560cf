/*
 * Casts a wheel's ray through the Bullet world and reports the closest hit the filter lets
 * through. The filter callback reads the caster's layer mask and ignore list at each cast, so
 * changes to them apply from the next ray.
 */
#include "vehiclekit/kit_raycaster.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace hh {

namespace {

struct GroundOnly : btCollisionWorld::ClosestRayResultCallback {
    const KitRaycaster& caster;
    GroundOnly(const btVector3& from, const btVector3& to, const KitRaycaster& c)
        : ClosestRayResultCallback(from, to), caster(c) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // This override replaces the base group and mask test, so only the object's own group
        // counts.
        if (!(unsigned(proxy->m_collisionFilterGroup) & caster.layerMask)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!o->hasContactResponse() || o->isKinematicObject()) return false;
        return std::find(caster.ignore.begin(), caster.ignore.end(), o) == caster.ignore.end();
    }
};

}  // namespace

void* KitRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    GroundOnly cb(from, to, *this);
    world_.rayTest(from, to, cb);
    // Null tells the raycast vehicle that the wheel is off the ground; result stays untouched.
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

}  // namespace hh
