/*
 * Each physics step looks straight down from the body's centre of mass for what carries it, and
 * times how long that is a heavy, non-kinematic body. When the time is up, the prop's velocity is
 * replaced rather than added to.
 */
#include "game/world/loose_prop.h"

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigid_body.h"

namespace hh {

void LooseProp::FixedUpdate() {
    RigidBody* self = gameObject().GetComponent<RigidBody>();
    const PhysicsWorld* world = engine().GetSystem<PhysicsWorld>();
    onRig_ = false;
    if (!self || !self->InWorld() || !world) return;
    // The first thing under its centre that is not itself.
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    glm::vec3 from = self->WorldCenterOfMass();
    float left = lookDown;
    RigidBody* under = nullptr;
    // The ray starts inside the prop and may hit its own shape, so it goes on 2 cm past such a
    // hit, four casts at most, within the same total depth.
    for (int cast = 0; cast < 4 && left > 0.0f; ++cast) {
        RaycastHit hit;
        if (!world->Raycast(from, down, left, hit)) break;
        if (hit.rigidBody != self) {
            under = hit.rigidBody;
            break;
        }
        from = hit.point + down * 0.02f;
        left -= hit.distance + 0.02f;
    }
    onRig_ = under && !under->isKinematic && under->mass >= rigMass;
    if (!onRig_) {
        onRigTime_ = 0.0f;
        return;
    }
    onRigTime_ += float(engine().clock.fixedDeltaTime);
    if (onRigTime_ < shedAfter) return;
    onRigTime_ = 0.0f;
    // Off over the nearer side, across the rig's body.
    const GameObject& rig = under->gameObject();
    glm::vec3 across = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), rig.Forward());
    across.y = 0.0f;
    // A rig standing on its nose has no sideways direction here, so world x stands in.
    across = glm::length(across) > 1e-4f ? glm::normalize(across) : glm::vec3(1.0f, 0.0f, 0.0f);
    if (glm::dot(self->WorldCenterOfMass() - under->WorldCenterOfMass(), across) < 0.0f) across = -across;
    self->WakeUp();
    // On a rig doing 15 m/s the prop keeps that speed and gains 3 m/s sideways and 1 m/s up.
    self->SetVelocity(under->PointVelocity(self->WorldCenterOfMass()) + across * shedSpeed +
                      glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace hh
