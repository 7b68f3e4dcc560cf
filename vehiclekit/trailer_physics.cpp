// The trailer's running gear: towed (enabled) or parked (disabled), from Awake on.

#include "vehiclekit/trailer_physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "vehiclekit/raycast_rig.h"
#include "vehiclekit/wheel_collider.h"

namespace hh {

// Runs a trailer's wheels around each physics step and then moves their visuals. Awake collects
// the wheel components and registers the step listener. From then on BeforeStep binds the raycast
// vehicle, sets a brake per wheel and updates it, and AfterStep copies suspension length and
// rotation into the wheel components, which LateUpdate reads to pose the visuals. The enabled
// state picks between towing and parking, and a parked trailer that stays still is frozen, which
// also drops the vehicle until it is enabled again.
struct TrailerPhysics::Impl : StepListener {
    TrailerPhysics& self;
    PhysicsWorld* world = nullptr;
    RaycastRig rig;
    std::vector<Handle<WheelCollider>> wheels;
    std::vector<WheelSpec> specs;
    std::vector<glm::vec3> visualBase;  // each visual's first seen position, root space
    // Seconds of unbroken stillness while parked; a step above settleSpeed, enabling or disabling
    // starts it again from zero.
    float stillFor = 0.0f;

    explicit Impl(TrailerPhysics& t) : self(t) {}

    // Fills wheels and specs in lockstep, so one index means the same wheel in both, in the rig
    // and in visualBase. Children without a WheelCollider take no index.
    void CollectWheels() {
        wheels.clear();
        specs.clear();
        GameObject& root = self.gameObject();
        GameObject* holder = root.FindChild("Wheel Colliders");
        if (!holder) return;
        for (auto& child : holder->Children()) {
            auto* wc = child->GetComponent<WheelCollider>();
            if (!wc) continue;
            wheels.emplace_back(wc);
            WheelSpec s;
            s.connection = root.InverseTransformPoint(child->Position());
            s.radius = wc->radius;
            s.restLength = wc->suspensionRestLength;
            s.travel = wc->suspensionTravel;
            s.stiffness = wc->stiffness;
            s.compressionDamping = wc->compressionDamping;
            s.relaxationDamping = wc->relaxationDamping;
            s.maxForce = wc->maxSuspensionForce;
            s.frictionSlip = wc->frictionSlip;
            s.rollInfluence = wc->rollInfluence;
            specs.push_back(s);
        }
    }

    ConfigurableJoint* Joint() const { return self.gameObject().GetComponent<ConfigurableJoint>(); }

    void BeforeStep(double dtd) override {
        const float dt = float(dtd);
        RigidBody* body = self.Body();
        if (!self.gameObject().ActiveInHierarchy() || !body || !body->InWorld()) {
            rig.Reset();
            return;
        }
        const bool towing = self.IsActiveAndEnabled();
        // Catches a body still frozen when towing begins, since the next line would otherwise skip
        // the step.
        if (towing && self.frozen_) Unfreeze(*body);
        if (self.frozen_) return;  // parked and settled: nothing moves, nothing to roll
        if (!rig.Bind(*world, *body, specs)) return;
        btRigidBody* chassis = body->BulletBody();

        ConfigurableJoint* joint = Joint();
        RigidBody* truck = joint ? joint->ConnectedBody() : nullptr;
        rig.SetIgnore(chassis, truck ? truck->BulletBody() : nullptr);

        // A body with zero inverse mass would divide by zero, so 1000 kg stands in.
        const float mass = chassis->getInvMass() > 0 ? 1.0f / chassis->getInvMass() : 1000.0f;
        const float staticLoad = mass * 9.81f / float(std::max(rig.WheelCount(), 1));
        for (int i = 0; i < rig.WheelCount(); ++i) {
            WheelCollider* wc = wheels[i].get();
            btWheelInfo& w = rig.Wheel(i);
            // A wheel off the ground has no measured load; an even share of the weight keeps its
            // brake from dropping to zero.
            const float load = rig.Grounded(i) ? std::max(rig.Load(i), 0.0f) : staticLoad;
            // A wheel whose component is disabled or gone brakes at the parked level even while
            // towed.
            const bool rolls = towing && wc && wc->enabled();
            const float grip = wc ? wc->frictionSlip : 1.2f;
            w.m_engineForce = 0.0f;
            w.m_steering = 0.0f;
            // The larger of the two applies, not their sum: with brakeGrip 0.6 and grip 1.2, a
            // half-pressed pedal gives 0.36, which overrides a rolling resistance of 0.008.
            const float towedBrake = std::max(self.rollingResistance, std::clamp(self.serviceBrake, 0.0f, 1.0f) *
                                                                           self.brakeGrip * grip);
            // An impulse for one step, hence the dt. At 0.36, a load of 10000 N and a 0.02 s step
            // it is 72 N s; parked at grip 1.2 it is 240 N s.
            w.m_brake = (rolls ? towedBrake : self.parkedBrakeGrip * grip) * load * dt;
        }
        rig.Update(dtd);

        // Parked: once it has stood still long enough, freeze it where it is.
        if (!towing && self.freezeWhenSettled) {
            const float speed = chassis->getLinearVelocity().length();
            const float spin = chassis->getAngularVelocity().length();
            // The one threshold serves both m/s and rad/s, so a trailer still rocking in place
            // does not count as settled.
            if (speed < self.settleSpeed && spin < self.settleSpeed)
                stillFor += dt;
            else
                stillFor = 0.0f;
            if (stillFor >= self.settleTime) {
                body->SetConstraints(RigidBody::FreezeAll);
                self.frozen_ = true;
                rig.Reset();
            }
        } else {
            stillFor = 0.0f;
        }
    }

    void AfterStep(double) override {
        // Read-outs for the wheel components and the visuals.
        if (!rig.Ready()) return;
        for (int i = 0; i < rig.WheelCount() && i < int(wheels.size()); ++i) {
            WheelCollider* wc = wheels[i].get();
            if (!wc) continue;
            const btWheelInfo& w = rig.Wheel(i);
            wc->suspensionLength_ = float(w.m_raycastInfo.m_suspensionLength);
            wc->rotation_ = float(w.m_rotation);
        }
    }

    // Clears every constraint on the body, including any set elsewhere, and wakes it so that it
    // responds to the joint again.
    void Unfreeze(RigidBody& body) {
        body.SetConstraints(RigidBody::None);
        body.WakeUp();
        self.frozen_ = false;
        stillFor = 0.0f;
    }

    void SetLegs(bool down) {
        GameObject* legs = self.gameObject().FindChild("Landing Legs");
        if (!legs) return;
        std::vector<Collider*> found;
        legs->GetComponentsInChildren<Collider>(found, true);
        for (Collider* c : found) c->SetEnabled(down);
    }
};

TrailerPhysics::TrailerPhysics() : impl_(std::make_unique<Impl>(*this)) {}
TrailerPhysics::~TrailerPhysics() {
    if (impl_->world) impl_->world->RemoveStepListener(*impl_);
}

// Wheels are collected only here and before the listener is added, so the first step already has
// its specs; children added later are not picked up.
void TrailerPhysics::Awake() {
    impl_->world = engine().GetSystem<PhysicsWorld>();
    impl_->CollectWheels();
    if (impl_->world) impl_->world->AddStepListener(*impl_);
}

// Unfreezes without looking at frozen_, so constraints that were not set by settling are cleared
// too.
void TrailerPhysics::OnEnable() {
    // Hitched: free the frozen axes in this very step, lift the legs.
    if (RigidBody* body = Body()) impl_->Unfreeze(*body);
    impl_->SetLegs(false);
}

// Does not freeze the body itself; later steps brake it and count the stillness from zero.
void TrailerPhysics::OnDisable() {
    impl_->SetLegs(true);
    impl_->stillFor = 0.0f;
}

// Clearing world after removing the listener keeps the destructor from removing it a second time.
void TrailerPhysics::OnDestroy() {
    if (impl_->world) impl_->world->RemoveStepListener(*impl_);
    impl_->world = nullptr;
    impl_->rig.Reset();
}

void TrailerPhysics::LateUpdate() {
    auto& base = impl_->visualBase;
    // NAN marks a visual whose starting position has not been captured yet.
    if (base.size() != impl_->wheels.size()) base.assign(impl_->wheels.size(), glm::vec3(NAN));
    for (size_t i = 0; i < impl_->wheels.size(); ++i) {
        WheelCollider* wc = impl_->wheels[i].get();
        GameObject* vis = wc ? wc->visual.get() : nullptr;
        if (!vis || wc->suspensionLength_ <= 0.0f) continue;
        GameObject& root = gameObject();
        // Must be read before the first SetPosition below, or the base would be a position already
        // moved by this method.
        if (std::isnan(base[i].x)) base[i] = root.InverseTransformPoint(vis->Position());
        // The wheel's centre hangs the suspension's length below its top.
        const float centreY = impl_->specs[i].connection.y - wc->suspensionLength_;
        // Only the height follows the suspension: a connection at y 1.0 with a length of 0.3 puts
        // the centre at 0.7, while x and z stay as first seen.
        vis->SetPosition(root.TransformPoint({base[i].x, centreY, base[i].z}));
        vis->localRotation = glm::angleAxis(wc->rotation_, glm::vec3(1.0f, 0.0f, 0.0f));
    }
}

RigidBody* TrailerPhysics::Body() const { return gameObject().GetComponent<RigidBody>(); }

bool TrailerPhysics::IsTowed() const {
    ConfigurableJoint* j = impl_->Joint();
    return IsActiveAndEnabled() && j && j->ConnectedBody();
}

int TrailerPhysics::WheelCount() const { return int(impl_->wheels.size()); }

// Unlike IsTowed, this ignores whether the component is enabled: a connected joint is enough.
float TrailerPhysics::Articulation() const {
    ConfigurableJoint* j = impl_->Joint();
    return j && j->ConnectedBody() ? j->RelativeAngles().x : 0.0f;
}

}  // namespace hh
