#pragma once
// The physics world on Bullet, driven by the frame loop as an engine system.
//
// Each fixed step (after every component's FixedUpdate):
//   1. sync: bodies, colliders and joints added, removed or changed since the last
//      step enter Bullet; poses set by game code teleport their bodies; kinematic
//      bodies and triggers follow their objects
//   2. one Bullet step of exactly dt (no internal substeps)
//   3. dynamic bodies write their poses back, shallow objects before deeper ones, so a
//      trailer parented to the truck lands where physics put it
//   4. trigger and contact events: this step's touching pairs are compared with the
//      last step's and the differences dispatched, never from inside Bullet
// Hiding or destroying a collider that is inside a trigger dispatches its exit at once.
//
// Sections: settings · stepping · queries · rendering · bullet access

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/raycast_hit.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace hh {

class Collider;
class ConfigurableJoint;
class RigidBody;

// Code that must run with each Bullet step (the vehicle kit's wheels and parking lock).
class StepListener {
public:
    virtual ~StepListener() = default;
    // After the sync, just before Bullet steps: bodies exist and poses are current.
    virtual void BeforeStep(double /*dt*/) {}
    // Right after Bullet stepped, before poses are written back and events go out.
    virtual void AfterStep(double /*dt*/) {}
};

class PhysicsWorld : public EngineSystem {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    PhysicsWorld();
    ~PhysicsWorld() override;

    // ---- settings ------------------------------------------------------------------
    void SetGravity(const glm::vec3& g);
    glm::vec3 Gravity() const;
    void SetSolverIterations(int n);
    // Layers a and b (0..31) do not collide; triggers between them stay silent too.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    // Touching pairs closer than this count as a contact for OnCollisionEnter.
    float contactDistance = 0.01f;  // metres

    // ---- stepping ------------------------------------------------------------------
    void FixedStep(Engine& engine, double dt) override;
    // Steps once without a frame (benchmarks, tools); the same as a fixed step.
    void StepOnce(Engine& engine, double dt) { FixedStep(engine, dt); }

    // Listeners run in the order they were added. Removing one during a step is safe.
    void AddStepListener(StepListener& listener);
    void RemoveStepListener(StepListener& listener);

    // ---- queries -------------------------------------------------------------------
    // The joints whose connected body is `body` (a truck finds its trailer this way).
    std::vector<ConfigurableJoint*> JointsConnectedTo(const RigidBody& body) const;
    // Closest hit along the ray within maxDistance, on layers in `layerMask`.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit& hit, uint32_t layerMask = kAllLayers, bool hitTriggers = false) const;

    // The solid colliders (triggers left out) whose shapes reach into the box at
    // `centre` turned by `rotation`, of half-size `halfExtents`; each collider once.
    std::vector<Collider*> OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents, const glm::quat& rotation,
                                      uint32_t layerMask = kAllLayers) const;

    // ---- rendering -----------------------------------------------------------------
    // World matrix to draw `go` with: objects moved by a dynamic body use the body's
    // pose interpolated between the last two steps by clock.interpolation.
    glm::mat4 InterpolatedWorldMatrix(const GameObject& go) const;

    // ---- bullet access (engine and vehicle kit only) -------------------------------
    btDiscreteDynamicsWorld& Bullet();
    // The collider behind a Bullet object and its compound child index (-1 for a
    // single shape), or null for objects the world did not create.
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    static bool IsTrigger(const btCollisionObject* object);

    // ---- registration (called by the components) -----------------------------------
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void BodySettingsChanged(RigidBody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddJoint(ConfigurableJoint& joint);
    void RemoveJoint(ConfigurableJoint& joint);
    void JointChanged(ConfigurableJoint& joint);
    // Builds what is pending now (a body asked for its velocity before the first step).
    void Sync();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace hh
