#pragma once
// The wheel ray caster of the kit's raycast vehicles. Bullet's default one stops at the
// first thing on the ray, triggers and the vehicle's own bodies included: a thin
// trigger on the road then lifts the wheel off the ground. This one sees only solid,
// non-kinematic objects (ground and props) outside the ignore list.

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

#include <vector>

class btCollisionObject;
class btDynamicsWorld;

namespace hh {

class KitRaycaster : public btVehicleRaycaster {
public:
    explicit KitRaycaster(btDynamicsWorld& world) : world_(world) {}

    // Bodies the rays pass through: the vehicle itself and whatever is hitched to it.
    std::vector<const btCollisionObject*> ignore;
    unsigned layerMask = 0xffffffffu;

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btDynamicsWorld& world_;
};

}  // namespace hh
