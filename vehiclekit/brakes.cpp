#include "vehiclekit/brakes.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_math.h"
#include "vehiclekit/raycast_rig.h"

namespace hh {

WheelBrake Brakes::Wheel(const BrakeSettings& s, const AxleTuning& axle, float pedal, bool handbrake,
                         bool engineBrakes, float grip, float load, float dt) {
    WheelBrake b;
    if (pedal > 0.0f) b.impulse = pedal * s.brakeGrip * grip * load * dt * axle.brakeShare;
    if (handbrake && axle.handbrake) b.impulse = std::max(b.impulse, grip * load * dt);
    float resistance = s.rollingResistance;
    if (engineBrakes) resistance += s.engineBraking;
    b.impulse = std::max(b.impulse, resistance * load * dt);
    b.holds = b.impulse > resistance * load * dt * 1.01f;
    return b;
}

void Brakes::Engage(const BrakeSettings& s, const RaycastRig& rig, float speed, float drive, float grip,
                    btRigidBody& truck, btRigidBody* trailer) {
    wanted_ = std::abs(speed) < s.parkingSpeed && drive <= 0.0f && rig.GroundedCount() * 2 >= rig.WheelCount();
    if (!wanted_) return;
    normal_ = rig.GroundNormal();
    HoldAgainstSlope(truck, grip);
    if (trailer) HoldAgainstSlope(*trailer, grip);
}

void Brakes::HoldAgainstSlope(btRigidBody& b, float grip) const {
    if (b.getInvMass() <= 0) return;
    const float m = 1.0f / b.getInvMass();
    const glm::vec3 g = ToGlm(b.getGravity());
    const glm::vec3 along = g - glm::dot(g, normal_) * normal_;
    glm::vec3 f = -m * along;
    const float cap = grip * m * std::abs(glm::dot(g, normal_));
    const float len = glm::length(f);
    if (len > cap && len > 0.0f) f *= cap / len;
    b.applyCentralForce(ToBt(f));
}

// Whatever the solver left of the motion along the ground goes. The raycast wheels act
// outside the solver, so a braked rig would otherwise creep. Zeroing the velocity alone
// still let a hitched rig creep about 9 mm/s: the trailer's wheels and the joint push
// inside every step. So the lock also holds the truck's position along the ground where
// it engaged; the trailer, held by the joint, only loses its motion (pinning it too
// would freeze a hitch mid pull-in).
void Brakes::Hold(btRigidBody* truck, btRigidBody* trailer) {
    if (!wanted_ || !truck) {
        truckPin_.body = nullptr;
        return;
    }
    Still(*truck, &truckPin_);
    if (trailer) Still(*trailer, nullptr);
}

void Brakes::Still(btRigidBody& b, Pin* pin) const {
    const btVector3 n = ToBt(normal_);
    const btVector3 v = b.getLinearVelocity();
    b.setLinearVelocity(n * v.dot(n));
    const btVector3 w = b.getAngularVelocity();
    b.setAngularVelocity(w - n * w.dot(n));
    if (!pin) return;
    btTransform t = b.getWorldTransform();
    if (pin->body != &b) {
        pin->body = &b;
        pin->at = ToGlm(t.getOrigin());
        return;
    }
    const btVector3 d = t.getOrigin() - ToBt(pin->at);
    const btVector3 along = d - n * d.dot(n);
    // Moved further than creep in one step: game code placed it, or it was hit.
    if (along.length() > 0.02f) {
        pin->at = ToGlm(t.getOrigin());
        return;
    }
    t.setOrigin(t.getOrigin() - along);
    b.setWorldTransform(t);
}

}  // namespace hh
