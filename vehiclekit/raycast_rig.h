#pragma once
// The kit's raycast vehicle around one rigid body: wheels from specs in the root's
// space, the kit's ray caster, rebuilt whenever the body re-enters the world. Shared
// by the truck controller and the trailer physics.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <vector>

class btRaycastVehicle;
class btCollisionObject;
struct btWheelInfo;

namespace hh {

class KitRaycaster;
class PhysicsWorld;
class RigidBody;

struct WheelSpec {
    glm::vec3 connection{0.0f};  // suspension top, root space
    float radius = 0.5f;
    float restLength = 0.35f;
    float travel = 0.2f;
    float stiffness = 25.0f;
    float compressionDamping = 1.2f;
    float relaxationDamping = 2.0f;
    float maxForce = 70000.0f;
    float frictionSlip = 1.2f;
    float rollInfluence = 0.15f;
    bool front = false;
};

class RaycastRig {
public:
    RaycastRig();
    ~RaycastRig();

    // Builds the vehicle for the body's current Bullet body (again after it left and
    // re-entered the world). False while the body is not in the world.
    bool Bind(PhysicsWorld& world, RigidBody& body, const std::vector<WheelSpec>& wheels);
    void Reset();
    bool Ready() const { return vehicle_ != nullptr; }
    // The bodies the wheel rays pass through: the chassis and, when not null, the body
    // hitched to it.
    void SetIgnore(const btCollisionObject* chassis, const btCollisionObject* hitched);
    // One vehicle update: ray casts, suspension and tyre impulses on the chassis.
    void Update(double dt);

    int WheelCount() const;
    btWheelInfo& Wheel(int i);
    const btWheelInfo& Wheel(int i) const;
    bool Grounded(int i) const;
    float Load(int i) const;  // N, suspension force of the last update
    int GroundedCount() const;
    // Average ground normal under the grounded wheels (world), or +y.
    glm::vec3 GroundNormal() const;
    // Wheel centre pose in the root's space.
    glm::mat4 WheelLocalMatrix(int i) const;
    btRaycastVehicle* Vehicle() const { return vehicle_.get(); }
    // Counts the builds: a change means the wheels are fresh from their specs.
    int Generation() const { return generation_; }

private:
    std::unique_ptr<KitRaycaster> caster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    const void* boundBody_ = nullptr;
    std::vector<WheelSpec> specs_;
    glm::vec3 centerOfMass_{0.0f};
    int generation_ = 0;
};

}  // namespace hh
