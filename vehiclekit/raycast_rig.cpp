/*
 * Builds a Bullet raycast vehicle on a rigid body's chassis, steps it and answers queries about
 * its wheels. Bind must have succeeded before Wheel, Grounded or Load is called, as they use the
 * vehicle unchecked; the other queries are bounded by WheelCount, which is zero while unbound. The
 * specs keep wheel positions in the body's space, and only Bullet gets them relative to the centre
 * of mass.
 */
#include "vehiclekit/raycast_rig.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "vehiclekit/kit_raycaster.h"

namespace hh {

RaycastRig::RaycastRig() = default;
RaycastRig::~RaycastRig() = default;

void RaycastRig::Reset() {
    // The vehicle holds a raw pointer to the caster, so it is destroyed first.
    vehicle_.reset();
    caster_.reset();
    boundBody_ = nullptr;
}

bool RaycastRig::Bind(PhysicsWorld& world, RigidBody& body, const std::vector<WheelSpec>& wheels) {
    btRigidBody* chassis = body.BulletBody();
    if (!chassis) {
        Reset();
        return false;
    }
    // The same chassis and wheel count keep the running vehicle and its wheel state; new spec
    // values take effect only after a Reset.
    if (vehicle_ && boundBody_ == chassis && wheels.size() == specs_.size()) return true;
    Reset();
    specs_ = wheels;
    centerOfMass_ = body.centerOfMass;
    caster_ = std::make_unique<KitRaycaster>(world.Bullet());
    caster_->ignore = {chassis};
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis, caster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    for (const WheelSpec& w : specs_) {
        tuning.m_suspensionStiffness = w.stiffness;
        tuning.m_suspensionCompression = w.compressionDamping;
        tuning.m_suspensionDamping = w.relaxationDamping;
        tuning.m_maxSuspensionTravelCm = w.travel * 100.0f;
        tuning.m_frictionSlip = w.frictionSlip;
        tuning.m_maxSuspensionForce = w.maxForce;
        // Bullet's chassis frame has its origin at the centre of mass: a connection at y 1.0 with
        // the centre at 0.8 is passed as 0.2.
        btWheelInfo& info = vehicle_->addWheel(ToBt(w.connection - centerOfMass_), btVector3(0, -1, 0),
                                               btVector3(-1, 0, 0), w.restLength, w.radius, tuning, w.front);
        info.m_rollInfluence = w.rollInfluence;
        // WheelLocalMatrix reads this length, so a wheel queried before the first Update hangs at
        // its rest length.
        info.m_raycastInfo.m_suspensionLength = w.restLength;
    }
    boundBody_ = chassis;
    ++generation_;
    return true;
}

void RaycastRig::SetIgnore(const btCollisionObject* chassis, const btCollisionObject* hitched) {
    if (!caster_) return;
    // Set every physics step: the list is refilled in place, without a new allocation.
    caster_->ignore.clear();
    caster_->ignore.push_back(chassis);
    if (hitched) caster_->ignore.push_back(hitched);
}

void RaycastRig::Update(double dt) {
    if (vehicle_) vehicle_->updateVehicle(btScalar(dt));
}

int RaycastRig::WheelCount() const { return vehicle_ ? vehicle_->getNumWheels() : 0; }
btWheelInfo& RaycastRig::Wheel(int i) { return vehicle_->getWheelInfo(i); }
const btWheelInfo& RaycastRig::Wheel(int i) const { return vehicle_->getWheelInfo(i); }
bool RaycastRig::Grounded(int i) const { return Wheel(i).m_raycastInfo.m_isInContact; }
float RaycastRig::Load(int i) const { return Grounded(i) ? Wheel(i).m_wheelsSuspensionForce : 0.0f; }

int RaycastRig::GroundedCount() const {
    int n = 0;
    for (int i = 0; i < WheelCount(); ++i) n += Grounded(i) ? 1 : 0;
    return n;
}

// Normalised sum of the contact normals; straight up when no wheel touches or the normals cancel
// out.
glm::vec3 RaycastRig::GroundNormal() const {
    glm::vec3 sum(0.0f);
    for (int i = 0; i < WheelCount(); ++i)
        if (Grounded(i)) sum += ToGlm(Wheel(i).m_raycastInfo.m_contactNormalWS);
    const float len = glm::length(sum);
    return len > 1e-4f ? sum / len : glm::vec3(0, 1, 0);
}

glm::mat4 RaycastRig::WheelLocalMatrix(int i) const {
    if (i < 0 || i >= WheelCount()) return glm::mat4(1.0f);
    const btWheelInfo& w = Wheel(i);
    // Back in the body's space, so without the centre-of-mass shift: a connection at y 1.0 and
    // length 0.3 give 0.7.
    const glm::vec3 centre = specs_[i].connection + glm::vec3(0, -w.m_raycastInfo.m_suspensionLength, 0);
    // The right-hand factor applies first: the wheel spins about its axle, then steering turns it.
    const glm::quat q = glm::angleAxis(float(w.m_steering), glm::vec3(0, 1, 0)) *
                        glm::angleAxis(float(w.m_rotation), glm::vec3(1, 0, 0));
    return glm::translate(glm::mat4(1.0f), centre) * glm::mat4_cast(q);
}

}  // namespace hh
