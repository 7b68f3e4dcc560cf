/*
 * Holds the joint's settings and answers questions about its state, while the physics world owns
 * the constraint. A changed connection only sets dirty_; the world's next sync drops the old
 * constraint and builds the new one.
 */
#include "engine/physics/configurable_joint.h"

#include <glm/gtx/euler_angles.hpp>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace hh {

void ConfigurableJoint::OnEnable() {
    if (auto* w = engine().GetSystem<PhysicsWorld>()) w->AddJoint(*this);
}

void ConfigurableJoint::OnDisable() {
    if (world_) world_->RemoveJoint(*this);
}

void ConfigurableJoint::SetConnectedBody(RigidBody* body) {
    // Naming the current body again must not set dirty_, or the sync would rebuild a settled
    // constraint and restart its pull-in.
    if (connected_.get() == body && !dirty_) return;
    connected_ = Handle<RigidBody>(body);
    dirty_ = true;
}

RigidBody* ConfigurableJoint::Body() const { return gameObject().GetComponent<RigidBody>(); }

bool ConfigurableJoint::IsLocked() const {
    // Exact comparison works because the world clamps both limits to exactly zero when the pull-in
    // ends.
    return constraint_ != nullptr && limitLow_ == glm::vec3(0.0f) && limitHigh_ == glm::vec3(0.0f);
}

float ConfigurableJoint::Gap() const {
    RigidBody* other = connected_.get();
    if (!other) return 0.0f;
    const glm::vec3 a = gameObject().TransformPoint(anchor);
    const glm::vec3 b = other->gameObject().TransformPoint(connectedAnchor);
    return glm::length(a - b);
}

glm::vec3 ConfigurableJoint::RelativeAngles() const {
    RigidBody* other = connected_.get();
    if (!other) return glm::vec3(0.0f);
    const glm::quat rel = glm::inverse(other->gameObject().Rotation()) * gameObject().Rotation();
    float yaw = 0, pitch = 0, roll = 0;
    // The extraction order matches the constraint's RO_YXZ, so these angles correspond to the
    // limited ones.
    glm::extractEulerAngleYXZ(glm::mat4_cast(rel), yaw, pitch, roll);
    return {yaw, pitch, roll};
}

}  // namespace hh
