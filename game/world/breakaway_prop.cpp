/*
 * Turns a standing prop into a falling body at the first touch of a heavy enough one. Awake adds
 * the trigger; OnTriggerEnter finds the toucher's rigid body, shuts the trigger, calls onKnocked,
 * then builds a separate object whose velocity comes from the toucher's. The knocked_ flag makes
 * this happen once.
 */
#include "game/world/breakaway_prop.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/loose_prop.h"

namespace hh {

namespace {

// The body a collider belongs to: the nearest rigid body up its parent chain.
RigidBody* BodyOf(GameObject& go) {
    for (GameObject* o = &go; o; o = o->Parent())
        if (auto* rb = o->GetComponent<RigidBody>()) return rb;
    return nullptr;
}

}  // namespace

void BreakawayProp::Awake() {
    gameObject().AddComponent<BoxCollider>([&](BoxCollider& b) {
        b.size = size;
        b.center = centre;
        b.isTrigger = true;
    });
}

void BreakawayProp::OnTriggerEnter(GameObject& other) {
    if (knocked_) return;
    const RigidBody* knocker = BodyOf(other);
    if (!knocker || knocker->isKinematic || knocker->mass < knockerMass) return;
    knocked_ = true;
    if (auto* trigger = gameObject().GetComponent<BoxCollider>()) trigger->SetEnabled(false);
    if (onKnocked) onKnocked();

    // The loose prop leaves the way the rig pushed it, a little faster, tipping over.
    const glm::vec3 at = gameObject().Position();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    glm::vec3 push = knocker->PointVelocity(at);
    push.y = 0.0f;
    glm::vec3 away = at - knocker->WorldCenterOfMass();
    away.y = 0.0f;
    // At 0.2 m/s or less the push is too weak to give the direction, so the line from the rig's
    // centre of mass is taken; if that is near zero too, +z.
    glm::vec3 dir = glm::length(push) > 0.2f ? push : away;
    dir = glm::length(dir) > 1e-4f ? glm::normalize(dir) : glm::vec3(0.0f, 0.0f, 1.0f);
    GameObject& loose = engine().ActiveScene().CreateObject(gameObject().name + "Loose");
    loose.SetPositionAndRotation(at, gameObject().Rotation());
    loose.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = looseMesh;
        r.material = looseMaterial;
    });
    loose.AddComponent<BoxCollider>([&](BoxCollider& b) {
        b.size = size;
        b.center = centre;
    });
    RigidBody& body = loose.AddComponent<RigidBody>([&](RigidBody& rb) {
        rb.mass = looseMass;
        rb.centerOfMass = centre;
        rb.angularDamping = 0.2f;
    });
    // A touch at 5 m/s along +z with knockSpeed 1 sends it off at 6 m/s, and 0.5 m/s upwards.
    body.SetVelocity(push + dir * knockSpeed + up * 0.5f);
    // The cross product is the level axis that carries the top towards dir: for +z it is +x,
    // turning at 2 rad/s.
    body.SetAngularVelocity(glm::cross(up, dir) * 2.0f);
    loose.AddComponent<LooseProp>();
    loose_ = Handle<GameObject>(loose);
}

}  // namespace hh
