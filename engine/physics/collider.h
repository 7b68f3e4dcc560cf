#pragma once
// Base of the collision shapes. A collider belongs to the nearest rigid body up its
// parent chain (the body's shape is the compound of its colliders); without one it is
// static. A trigger takes part in no contact: it reports OnTriggerEnter / OnTriggerExit
// to its own object's components and to its rigid body's object, and so does the
// collider that enters it.
//
// Settings are read when the collider enters the world; call Rebuild after changing
// them later.

#include <glm/glm.hpp>

#include <memory>

#include "engine/core/component.h"

class btCollisionShape;

namespace hh {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};    // offset in this object's space, metres
    float friction = 0.8f;     // Coulomb coefficient
    float restitution = 0.0f;  // 0..1

    // The body this collider is part of, or null for a static collider.
    RigidBody* AttachedRigidBody() const;
    // Re-reads the settings (size, centre, trigger) and rebuilds the shape.
    void Rebuild();

    void OnEnable() override;
    void OnDisable() override;

    // A new Bullet shape for the settings, `scale` being this object's scale relative
    // to the body (or to the world for a static collider). Centre excluded.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const = 0;
    // Only static colliders may be triangle meshes.
    virtual bool StaticOnly() const { return false; }

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
};

}  // namespace hh
