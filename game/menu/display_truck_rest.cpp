/*
 * Adds up the time a body has stayed slow in both linear and angular speed, then stops and freezes
 * it; later steps return at once.
 */
#include "game/menu/display_truck_rest.h"

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/physics/rigid_body.h"

namespace hh {

void DisplayTruckRest::FixedUpdate() {
    if (held_) return;
    RigidBody* body = gameObject().GetComponent<RigidBody>();
    if (!body || !body->InWorld()) return;
    const bool still = glm::length(body->Velocity()) < settleSpeed &&
                       glm::length(body->AngularVelocity()) < settleSpeed;
    // One fast step resets the count, so the quiet time must be unbroken.
    stillFor_ = still ? stillFor_ + static_cast<float>(engine().clock.fixedDeltaTime) : 0.0f;
    if (stillFor_ < settleTime) return;
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    body->SetConstraints(RigidBody::FreezeAll);
    held_ = true;
}

}  // namespace hh
