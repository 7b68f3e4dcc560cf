#pragma once
// A rigid body. Colliders on this object and on its descendants (down to the next
// rigid body) form its shape. A dynamic body owns its object's world pose: physics
// writes it after every step, and game code that sets the pose (SetPosition on the
// object) teleports the body, keeping its velocity.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

class btRigidBody;

namespace hh {

class PhysicsWorld;

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

class RigidBody : public Component {
public:
    // Per-axis freezes, in world axes. SetConstraints(None) clears every one.
    enum Constraints : unsigned {
        None = 0,
        FreezePositionX = 1u << 1,
        FreezePositionY = 1u << 2,
        FreezePositionZ = 1u << 3,
        FreezeRotationX = 1u << 4,
        FreezeRotationY = 1u << 5,
        FreezeRotationZ = 1u << 6,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
    };

    float mass = 1.0f;               // kg
    glm::vec3 centerOfMass{0.0f};    // in this object's space
    bool isKinematic = false;        // moved by game code; pushes dynamic bodies
    bool useGravity = true;
    float linearDamping = 0.0f;      // 0..1, fraction of velocity lost per second
    float angularDamping = 0.05f;    // 0..1
    bool neverSleep = false;         // vehicles: raycast wheels need an awake body

    // Re-applies mass, centre of mass, kinematic, gravity and damping after a change.
    void ApplySettings();

    unsigned GetConstraints() const { return constraints_; }
    void SetConstraints(unsigned flags);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 AngularVelocity() const;  // rad/s, world
    void SetAngularVelocity(const glm::vec3& w);
    glm::vec3 PointVelocity(const glm::vec3& worldPoint) const;
    glm::vec3 WorldCenterOfMass() const;

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    // In the physics world now (active, enabled, and a PhysicsWorld exists).
    bool InWorld() const { return body_ != nullptr; }

    // Pose to draw with: between the last two steps, by the clock's interpolation.
    glm::vec3 InterpolatedPosition() const;
    glm::quat InterpolatedRotation() const;

    // For the vehicle kit; null while the body is not in the world.
    btRigidBody* BulletBody() const { return body_; }
    PhysicsWorld* World() const { return world_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    unsigned constraints_ = None;
    btRigidBody* body_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;  // index of the world's record
};

}  // namespace hh
