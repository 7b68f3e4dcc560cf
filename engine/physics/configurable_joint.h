#pragma once
// A coupling between this object's rigid body and a connected body (a trailer's
// kingpin on a truck's fifth wheel): the anchors are held together, yaw, pitch and
// roll are limited. Rotation order is yaw, then pitch, then roll, so yaw is the free
// axis that may swing the furthest.
//
// The connected body is set and cleared at run time. When the anchors are apart on
// connecting, the joint starts at the current offset and pulls its linear limits in
// to zero at `pullInSpeed`: a near miss closes smoothly instead of in one jolt. While
// connected both bodies are kept awake and do not collide with each other.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

class btGeneric6DofSpring2Constraint;

namespace hh {

class RigidBody;
class PhysicsWorld;

class ConfigurableJoint : public Component {
public:
    glm::vec3 anchor{0.0f};           // on this object, in its space, metres
    // Where the anchor goes on the connected body's object. With auto-configure the
    // point is taken where this anchor is at the moment of connecting.
    bool autoConfigureConnectedAnchor = true;
    glm::vec3 connectedAnchor{0.0f};
    float yawLimit = 85.0f;           // degrees either side
    float pitchLimit = 12.0f;         // degrees either side
    float rollLimit = 3.0f;           // degrees either side
    float pullInSpeed = 0.5f;         // m/s at which a connecting offset closes
    bool enableCollision = false;     // between the two joined bodies
    // On connecting, this body takes the connected body's velocity at the anchor, so a
    // coupling made on the move does not jolt either of them.
    bool matchVelocityOnConnect = true;

    // nullptr disconnects. Takes effect at the next physics step.
    void SetConnectedBody(RigidBody* body);
    RigidBody* ConnectedBody() const { return connected_.get(); }
    // The joint is connected and its pull-in has finished.
    bool IsLocked() const;
    // Distance between the anchor and the connected anchor, metres (0 when free).
    float Gap() const;
    // This body's yaw, pitch and roll relative to the connected body's object
    // (radians). Yaw is + when this object's forward has turned towards the
    // connected object's +x.
    glm::vec3 RelativeAngles() const;
    // This object's rigid body (on the same object).
    RigidBody* Body() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    Handle<RigidBody> connected_;
    btGeneric6DofSpring2Constraint* constraint_ = nullptr;  // owned by the world
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
    bool dirty_ = false;        // connected body changed since the last step
    glm::vec3 limitLow_{0.0f};  // current linear limits while pulling in
    glm::vec3 limitHigh_{0.0f};
};

}  // namespace hh
