/*
 * Ties a collider's enabled time to its registration in the physics world, which sets world_ on
 * adding and clears it on removal.
 */
#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace hh {

void Collider::OnEnable() {
    if (auto* w = engine().GetSystem<PhysicsWorld>()) w->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::Rebuild() {
    if (world_) world_->ColliderChanged(*this);
}

RigidBody* Collider::AttachedRigidBody() const {
    // Starts at this object, so a body beside the collider wins over one on a parent.
    for (const GameObject* o = &gameObject(); o; o = o->Parent())
        for (auto& c : o->Components())
            if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && rb->InWorld()) return rb;
    return nullptr;
}

}  // namespace hh
