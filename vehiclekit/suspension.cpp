/*
 * Makes a left and a right wheel per axle, then adjusts the rig built from them and steadies its
 * chassis. Build fixes the wheel order, which Follow relies on to find a wheel's axle and AntiRoll
 * to pair neighbours. AntiRoll and RollGuard keep no state: they add a force or torque to the
 * chassis for the current step.
 */
#include "vehiclekit/suspension.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_math.h"

namespace hh {

void Suspension::Build(const SuspensionSettings& s, const std::vector<AxleTuning>& axles) {
    wheels_.clear();
    axleOf_.clear();
    for (size_t a = 0; a < axles.size(); ++a) {
        const AxleTuning& axle = axles[a];
        for (int side = 0; side < 2; ++side) {
            WheelSpec w;
            w.connection = {side == 0 ? -axle.halfTrack : axle.halfTrack, s.connectionHeight, axle.z};
            w.radius = s.wheelRadius;
            w.restLength = s.restLength;
            w.travel = s.travel;
            w.stiffness = s.stiffness;
            w.compressionDamping = s.compressionDamping;
            w.relaxationDamping = s.relaxationDamping;
            w.maxForce = s.maxForce;
            w.frictionSlip = s.frictionSlip;
            w.rollInfluence = s.rollInfluence;
            w.front = axle.steered;
            wheels_.push_back(w);
            axleOf_.push_back(int(a));
        }
    }
}

// The axles must match the list given to Build, since the indices stored there look them up.
void Suspension::Follow(RaycastRig& rig, const SuspensionSettings& s, const std::vector<AxleTuning>& axles,
                        bool hitched) {
    // Clearing hitched_ makes a trailer that is still on count as a change below, so the fresh
    // springs are stiffened again.
    if (rig.Generation() != generation_) {  // (re)built: every wheel at its settings again
        generation_ = rig.Generation();
        hitched_ = false;
    }
    if (hitched == hitched_) return;
    hitched_ = hitched;
    for (int i = 0; i < rig.WheelCount(); ++i)
        if (!axles[size_t(AxleOf(i))].steered)
            rig.Wheel(i).m_suspensionStiffness = s.stiffness * (hitched ? s.hitchedRearStiffness : 1.0f);
}

void Suspension::AntiRoll(const RaycastRig& rig, btRigidBody& chassis, const SuspensionSettings& s, glm::vec3 up,
                          float mass) {
    for (int i = 0; i + 1 < rig.WheelCount(); i += 2) {
        if (!rig.Grounded(i) || !rig.Grounded(i + 1)) continue;
        const btWheelInfo& l = rig.Wheel(i);
        const btWheelInfo& r = rig.Wheel(i + 1);
        // Positive when the left spring is shorter. Left 0.25 m and right 0.30 m on 10000 kg give
        // 0.05 * 8 * 10000 = 4000 N up on the left and as much down on the right, so the pair
        // rolls the body without lifting it.
        const float diff = float(r.m_raycastInfo.m_suspensionLength - l.m_raycastInfo.m_suspensionLength);
        const btVector3 f = ToBt(up * (s.antiRollStiffness * mass * diff));
        const btVector3 com = chassis.getCenterOfMassPosition();
        chassis.applyForce(f, l.m_raycastInfo.m_hardPointWS - com);
        chassis.applyForce(-f, r.m_raycastInfo.m_hardPointWS - com);
    }
}

void Suspension::RollGuard(btRigidBody& chassis, const SuspensionSettings& s, glm::vec3 forward, glm::vec3 up,
                           float speed, float mass) {
    // Fades evenly from 1 at standstill to 0 at guardSpeed, so the guard does not cut in abruptly
    // as the truck slows.
    const float slow = 1.0f - std::abs(speed) / std::max(s.guardSpeed, 0.1f);
    if (slow <= 0.0f) return;
    // Roll: the lean about the chassis' own forward axis, + when the right side is down.
    const glm::vec3 right = glm::cross(up, forward);
    const float roll = std::atan2(-right.y, up.y);
    // A 16 degree lean is 6 past the default 10, about 0.105 rad: at standstill with no roll rate
    // that gives 2.1 N m per kg towards upright.
    const float past = std::abs(roll) - glm::radians(s.guardLean);
    if (past <= 0.0f || std::abs(roll) > glm::radians(50.0f)) return;  // upright enough, or gone over
    const float sign = roll > 0.0f ? 1.0f : -1.0f;
    const float rate = glm::dot(ToGlm(chassis.getAngularVelocity()), forward);
    // A turn about +forward lifts the right side: pushed back by the roll past the
    // guard's lean, and damped against any roll rate.
    const float torque = slow * mass * (s.guardStiffness * past * sign - s.guardDamping * rate);
    chassis.applyTorque(ToBt(forward * torque));
}

}  // namespace hh
