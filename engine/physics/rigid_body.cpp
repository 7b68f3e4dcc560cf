/*
 * Passes game code's velocity, force and sleep requests on to the Bullet body that the physics
 * world keeps for this component. Enabling registers with the world and disabling unregisters.
 * While body_ is null, velocity and force calls do nothing, and getters answer zero or fall back
 * to the object's own pose. Calls that change the motion end by waking the body, since Bullet does
 * not move a sleeping one.
 */
#include "engine/physics/rigid_body.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/engine.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"

namespace hh {

void RigidBody::OnEnable() {
    if (auto* w = engine().GetSystem<PhysicsWorld>()) w->AddBody(*this);
}

void RigidBody::OnDisable() {
    // Null when enabling found no PhysicsWorld to join.
    if (world_) world_->RemoveBody(*this);
}

void RigidBody::ApplySettings() {
    if (world_) world_->BodySettingsChanged(*this);
}

// The flags are stored even without a body. Each set bit turns its axis factor to 0:
// FreezePositionY alone gives the linear factor (1, 0, 1), which Bullet multiplies into every
// impulse.
void RigidBody::SetConstraints(unsigned flags) {
    constraints_ = flags;
    if (!body_) return;
    auto axis = [&](unsigned bit) { return (flags & bit) ? 0.0f : 1.0f; };
    body_->setLinearFactor(btVector3(axis(FreezePositionX), axis(FreezePositionY), axis(FreezePositionZ)));
    body_->setAngularFactor(btVector3(axis(FreezeRotationX), axis(FreezeRotationY), axis(FreezeRotationZ)));
    // Frozen axes also lose the motion they had.
    btVector3 v = body_->getLinearVelocity(), w = body_->getAngularVelocity();
    v *= body_->getLinearFactor();
    w *= body_->getAngularFactor();
    body_->setLinearVelocity(v);
    body_->setAngularVelocity(w);
    body_->activate(true);
}

glm::vec3 RigidBody::Velocity() const { return body_ ? ToGlm(body_->getLinearVelocity()) : glm::vec3(0.0f); }

void RigidBody::SetVelocity(const glm::vec3& v) {
    if (!body_) return;
    // Frozen axes keep no velocity, as a solver impulse would leave them.
    body_->setLinearVelocity(ToBt(v) * body_->getLinearFactor());
    body_->activate(true);
}

glm::vec3 RigidBody::AngularVelocity() const {
    return body_ ? ToGlm(body_->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
    if (!body_) return;
    body_->setAngularVelocity(ToBt(w) * body_->getAngularFactor());
    body_->activate(true);
}

glm::vec3 RigidBody::WorldCenterOfMass() const {
    if (body_) return ToGlm(body_->getCenterOfMassPosition());
    return gameObject().TransformPoint(centerOfMass);
}

glm::vec3 RigidBody::PointVelocity(const glm::vec3& worldPoint) const {
    if (!body_) return glm::vec3(0.0f);
    // Despite its name, Bullet's call takes an offset from the centre of mass in world axes, and
    // adds angular velocity cross offset to the linear velocity.
    return ToGlm(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!body_ || isKinematic) return;
    const btVector3 f = ToBt(force);
    // Bullet divides by mass, so the mass-independent modes multiply by it first: 3 m/s² on 2000
    // kg becomes 6000 N. An inverse mass of 0 yields m = 0 instead of a division by zero.
    const float m = body_->getInvMass() > 0 ? 1.0f / body_->getInvMass() : 0.0f;
    switch (mode) {
        // Forces gather until the next Bullet step and act over its dt; impulses change the
        // velocity at once.
        case ForceMode::Force: body_->applyCentralForce(f); break;
        case ForceMode::Acceleration: body_->applyCentralForce(f * m); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body_->applyCentralImpulse(f * m); break;
    }
    body_->activate(true);
}

void RigidBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (!body_ || isKinematic) return;
    // The lever arm: Bullet turns rel cross f into torque, so a push through the centre of mass
    // causes no spin.
    const btVector3 rel = ToBt(worldPoint) - body_->getCenterOfMassPosition();
    const float m = body_->getInvMass() > 0 ? 1.0f / body_->getInvMass() : 0.0f;
    btVector3 f = ToBt(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= m;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body_->applyForce(f, rel);
    else
        body_->applyImpulse(f, rel);
    body_->activate(true);
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!body_ || isKinematic) return;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body_->applyTorque(ToBt(torque));
    else
        body_->applyTorqueImpulse(ToBt(torque));
    body_->activate(true);
}

void RigidBody::Sleep() {
    // A body set never to deactivate keeps its motion and stays awake.
    if (!body_ || body_->getActivationState() == DISABLE_DEACTIVATION) return;
    // Stopped first, or the old motion would resume on waking.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    if (body_) body_->activate(true);
}

bool RigidBody::IsSleeping() const { return body_ && !body_->isActive(); }

glm::vec3 RigidBody::InterpolatedPosition() const {
    if (!world_) return gameObject().Position();
    return glm::vec3(world_->InterpolatedWorldMatrix(gameObject())[3]);
}

glm::quat RigidBody::InterpolatedRotation() const {
    if (!world_) return gameObject().Rotation();
    const glm::mat4 m = world_->InterpolatedWorldMatrix(gameObject());
    // The matrix columns carry the object's scale, while quat_cast expects a pure rotation, so
    // each column is brought to unit length first.
    return glm::normalize(glm::quat_cast(glm::mat3(glm::normalize(glm::vec3(m[0])), glm::normalize(glm::vec3(m[1])),
                                                   glm::normalize(glm::vec3(m[2])))));
}

}  // namespace hh
