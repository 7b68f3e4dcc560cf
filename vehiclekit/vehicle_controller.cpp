// The truck: driver input -> gearbox, engine, brakes and steering -> the raycast vehicle;
// anti-roll bars and the parking lock around it. The parts' own rules live with their
// settings (truck_engine, gearbox, steering, suspension, brakes); this file joins them
// to the rig and the trailer.
//
// Sections: set-up · per step (before Bullet) · parking lock (after Bullet) · read-outs

#include "vehiclekit/vehicle_controller.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "vehiclekit/raycast_rig.h"
#include "vehiclekit/trailer_physics.h"
#include "vehiclekit/vehicle_kit_hooks.h"

namespace hh {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.0f;
constexpr float kGravity = 9.81f;

}  // namespace

// ---- set-up --------------------------------------------------------------------------

struct VehicleController::Impl : StepListener {
    VehicleController& self;
    PhysicsWorld* world = nullptr;
    RaycastRig rig;
    Handle<ConfigurableJoint> trailerJoint;
    std::vector<glm::vec3> visualBase;  // each visual's first seen position, root space
    // The parts' running twins.
    TruckEngine engine;
    Gearbox gearbox;
    Steering steering;
    Suspension suspension;
    Brakes brakes;

    explicit Impl(VehicleController& c) : self(c) {}

    float Wheelbase() const {
        float front = 0.0f, rear = 0.0f;
        if (!MeanAxlePositions(self.tuning, front, rear)) return 4.0f;
        return std::max(front - rear, 1.0f);
    }

    ConfigurableJoint* FindTrailerJoint(RigidBody& body) {
        for (ConfigurableJoint* j : world->JointsConnectedTo(body)) {
            RigidBody* tb = j->Body();
            if (j->IsActiveAndEnabled() && tb && tb->InWorld()) return j;
        }
        return nullptr;
    }

    // Backing a trailer: the steering that brings the hitch angle to what the wheel asks
    // (full steer: reversingAssistMaxAngle, + to the right sending the trailer's tail to
    // the truck's right) and holds it there. The steady arc for the asked angle, from the
    // rig's geometry, plus a correction on the error; steering against the articulation
    // is what keeps a pushed trailer from folding.
    float BackingSteer(const ConfigurableJoint& joint, float steerIn) const {
        const SteeringSettings& s = self.tuning.steering;
        const float lock = s.maxSteerAngle * kDeg;
        const float fold = s.reversingAssistFoldLimit * kDeg;
        const float asked = std::min(s.reversingAssistMaxAngle * kDeg, fold - 10.0f * kDeg);
        // The articulation's sign: + when the trailer's nose points to the truck's +x,
        // which is its tail swinging to -x.
        const float wanted = -steerIn * asked;
        const float articulation = joint.RelativeAngles().x;
        float frontZ = 0.0f, rearZ = 0.0f;
        MeanAxlePositions(self.tuning, frontZ, rearZ);
        const GameObject& trailer = joint.gameObject();
        const float kingpinZ = self.gameObject().InverseTransformPoint(trailer.Position()).z;
        const float behindAxle = rearZ - kingpinZ;  // + when the kingpin sits behind the rear axle
        const float trailerBase = TrailerWheelbase(trailer);
        // The arc on which both turn alike: tan(steer) = L sin(angle) / (L2 + c cos(angle)).
        // Holding the trailer's tail to one side takes steering towards that side.
        const float feed = -std::atan(Wheelbase() * std::sin(wanted) /
                                     std::max(trailerBase + behindAxle * std::cos(wanted), 1.0f));
        float aim = feed - s.reversingAssistGain * (articulation - wanted);
        // Near the fold limit, whatever was asked, only unfolding counts.
        if (std::abs(articulation) > fold - 8.0f * kDeg) aim = std::copysign(lock, -articulation);
        return std::clamp(aim, -lock, lock);
    }

    // From the kingpin (the trailer's origin) back to the mean of its wheels, metres.
    static float TrailerWheelbase(const GameObject& trailer) {
        const GameObject* holder = trailer.FindChild("Wheel Colliders");
        float sum = 0.0f;
        int n = 0;
        for (size_t i = 0; holder && i < holder->ChildCount(); ++i) {
            sum += -trailer.InverseTransformPoint(holder->Child(i)->Position()).z;
            ++n;
        }
        return n > 0 ? std::max(sum / float(n), 2.0f) : 8.0f;
    }

    // ---- per step (before Bullet) ------------------------------------------------------
    // What one step works from and hands on, from the body's state to the wheels.
    struct StepState {
        float dt = 0.0f;
        RigidBody* body = nullptr;
        btRigidBody* chassis = nullptr;
        ConfigurableJoint* joint = nullptr;  // the trailer's, if one is hitched
        RigidBody* trailerBody = nullptr;
        glm::vec3 forward{0.0f}, up{0.0f}, vel{0.0f};
        float v = 0.0f;      // m/s along the truck, + forwards
        float mass = 0.0f;   // kg
        Pedals pedals;       // after the gearbox chose the direction
        float driveForce = 0.0f;  // N at the driven wheels, signed
    };

    // One step: the rig's state, then the engine and gearbox, the steering, the wheels
    // (drive, brakes, resistance, drag, anti-roll bars) and the parking lock.
    void BeforeStep(double dtd) override {
        StepState st;
        if (!Sense(dtd, st)) return;
        EngineAndGearbox(st);
        // The trailer's brakes follow the truck's pedal (and its hand brake).
        if (st.joint)
            if (auto* towed = st.joint->gameObject().GetComponent<TrailerPhysics>())
                towed->serviceBrake = self.input.handbrake ? 1.0f : st.pedals.brake;
        Steer(st);
        Wheels(st);
        brakes.Engage(self.tuning.brakes, rig, st.v, st.pedals.drive, self.tuning.suspension.frictionSlip, *st.chassis,
                      st.trailerBody ? st.trailerBody->BulletBody() : nullptr);
        rig.Update(dtd);
    }

    // Binds the wheels and reads the rig's state; false when there is nothing to drive.
    bool Sense(double dtd, StepState& st) {
        st.dt = float(dtd);
        RigidBody* body = self.Body();
        if (!body || !body->InWorld()) {
            rig.Reset();
            return false;
        }
        if (!rig.Bind(*world, *body, suspension.Wheels())) return false;
        st.body = body;
        btRigidBody* chassis = st.chassis = body->BulletBody();
        const VehicleTuning& t = self.tuning;

        // The trailer: whatever joint is connected to this body.
        ConfigurableJoint* joint = st.joint = FindTrailerJoint(*body);
        trailerJoint = Handle<ConfigurableJoint>(joint);
        RigidBody* trailerBody = st.trailerBody = joint ? joint->Body() : nullptr;
        rig.SetIgnore(chassis, trailerBody ? trailerBody->BulletBody() : nullptr);
        suspension.Follow(rig, t.suspension, t.axles, trailerBody != nullptr);

        const btTransform& xf = chassis->getWorldTransform();
        st.forward = ToGlm(xf.getBasis().getColumn(2));
        st.up = ToGlm(xf.getBasis().getColumn(1));
        st.vel = ToGlm(chassis->getLinearVelocity());
        st.v = glm::dot(st.vel, st.forward);
        self.speed_ = st.v;
        st.mass = chassis->getInvMass() > 0 ? 1.0f / chassis->getInvMass() : t.mass;
        return true;
    }

    // Direction and gear, the engine's speed and what it drives the wheels with.
    void EngineAndGearbox(StepState& st) {
        const VehicleTuning& t = self.tuning;
        const float v = st.v;
        st.pedals = gearbox.Select(t.gearbox, self.input.throttle, self.input.brake, v);
        const float drive = st.pedals.drive;
        const float wheelRpm = std::abs(v) / t.suspension.wheelRadius * 60.0f / (2.0f * kPi);
        gearbox.Shift(t.gearbox, wheelRpm, drive > 0.0f, st.dt);
        const float ratio = gearbox.Ratio(t.gearbox);
        engine.Run(t.engine, wheelRpm, ratio, drive);
        if (drive > 0.0f && !gearbox.Shifting() && ratio > 0.0f) {
            const bool reverse = gearbox.Gear() < 0;
            float driveForce =
                drive * engine.Torque(t.engine) * ratio * t.gearbox.drivelineEfficiency / t.suspension.wheelRadius;
            const float top = reverse ? std::min(t.engine.reverseTopSpeed, self.reverseSpeedCap) : t.engine.topSpeed;
            driveForce *= TruckEngine::Governor(top, v);
            st.driveForce = reverse ? -driveForce : driveForce;
        }
    }

    // The driver's aim, limited by speed, or one of the assists, turned towards at the
    // steering's rates.
    void Steer(StepState& st) {
        const VehicleTuning& t = self.tuning;
        const float v = st.v;
        ConfigurableJoint* joint = st.joint;
        const float drive = st.pedals.drive;
        const bool reversing = gearbox.Gear() < 0 && (drive > 0.0f || v < -0.05f);
        const SteeringResponse response = SteeringAt(t.steering, Wheelbase(), v);
        const float maxAngle = response.fullLock * kDeg;
        const float steerIn = std::clamp(self.input.steer, -1.0f, 1.0f);
        float aim = steerIn * maxAngle;
        bool assisting = false;
        if (self.reversingAssist && joint && reversing) {
            aim = BackingSteer(*joint, steerIn);
            assisting = true;
        }
        if (!assisting && self.reverseTargetSet && !joint && std::abs(steerIn) < 0.01f && reversing) {
            // Pure pursuit for the rear axle, which leads when reversing: the arc through
            // the target, + to the right as the steering angle.
            float frontZ = 0.0f, rearZ = 0.0f;
            MeanAxlePositions(t, frontZ, rearZ);
            const glm::vec3 local = self.gameObject().InverseTransformPoint(self.reverseTarget) - glm::vec3(0, 0, rearZ);
            const float x = local.x, behind = -local.z;
            if (behind > 0.3f) aim = std::clamp(std::atan(2.0f * Wheelbase() * x / (x * x + behind * behind)), -maxAngle, maxAngle);
        }
        // The assists work at walking pace, where both of the response's rates are quick.
        steering.TurnTowards(aim, response, st.dt);
    }

    // Per wheel: drive, brakes and rolling resistance; then air drag, the anti-roll bars and
    // the low-speed roll guard.
    void Wheels(StepState& st) {
        const VehicleTuning& t = self.tuning;
        const SuspensionSettings& springs = t.suspension;
        btRigidBody* chassis = st.chassis;
        const float mass = st.mass, brake = st.pedals.brake, drive = st.pedals.drive, driveForce = st.driveForce;
        const float speedAbs = std::abs(st.v);
        const glm::vec3 vel = st.vel;
        int driven = 0;
        for (int i = 0; i < rig.WheelCount(); ++i)
            if (t.axles[size_t(suspension.AxleOf(i))].driven && rig.Grounded(i)) ++driven;
        if (driven == 0)
            for (int i = 0; i < rig.WheelCount(); ++i)
                if (t.axles[size_t(suspension.AxleOf(i))].driven) ++driven;
        const float staticLoad = mass * kGravity / float(std::max(rig.WheelCount(), 1));
        const bool coasting = drive <= 0.0f && brake <= 0.0f;
        const bool engineBrakes = coasting && gearbox.Gear() != 0 && speedAbs > 0.3f;
        for (int i = 0; i < rig.WheelCount(); ++i) {
            const AxleTuning& axle = t.axles[size_t(suspension.AxleOf(i))];
            btWheelInfo& w = rig.Wheel(i);
            const float load = rig.Grounded(i) ? std::max(rig.Load(i), 0.0f) : 0.0f;
            const float loadOrStatic = load > 0.0f ? load : staticLoad;
            w.m_steering = axle.steered ? steering.Angle() : 0.0f;
            w.m_engineForce = (axle.driven && driveForce != 0.0f) ? driveForce / float(driven) : 0.0f;
            const WheelBrake b = Brakes::Wheel(t.brakes, axle, brake, self.input.handbrake, engineBrakes,
                                               springs.frictionSlip, loadOrStatic, st.dt);
            if (b.holds) w.m_engineForce = 0.0f;
            w.m_brake = w.m_engineForce != 0.0f ? 0.0f : b.impulse;
        }

        // Air drag.
        if (speedAbs > 0.1f) {
            const glm::vec3 drag = -0.5f * 1.2f * t.dragArea * glm::length(vel) * vel;
            chassis->applyCentralForce(ToBt(drag));
        }
        Suspension::AntiRoll(rig, *chassis, springs, st.up, mass);
        Suspension::RollGuard(*chassis, springs, st.forward, st.up, st.v, mass);
    }

    // ---- parking lock (after Bullet) ---------------------------------------------------
    void AfterStep(double) override {
        RigidBody* body = self.Body();
        btRigidBody* truck = body && body->InWorld() ? body->BulletBody() : nullptr;
        ConfigurableJoint* j = trailerJoint.get();
        RigidBody* tb = j ? j->Body() : nullptr;
        brakes.Hold(truck, tb && tb->InWorld() ? tb->BulletBody() : nullptr);
    }
};

VehicleController::VehicleController() : impl_(std::make_unique<Impl>(*this)) {}
VehicleController::~VehicleController() {
    if (impl_->world) impl_->world->RemoveStepListener(*impl_);
}

void VehicleController::OnEnable() {
    impl_->world = engine().GetSystem<PhysicsWorld>();
    impl_->suspension.Build(tuning.suspension, tuning.axles);
    impl_->visualBase.clear();
    if (impl_->world) impl_->world->AddStepListener(*impl_);
    if (const auto& onEnabled = VehicleKitHooks::Of(engine()).onEnabled) onEnabled(*this);
}

void VehicleController::OnDisable() {
    if (impl_->world) impl_->world->RemoveStepListener(*impl_);
    impl_->rig.Reset();
    impl_->suspension.Release();
    impl_->brakes.Release();
}

// Visual wheels follow the physics ones: spin, steer and suspension travel. Their
// parent is taken to be aligned with the root (the model's frame).
void VehicleController::LateUpdate() {
    if (!impl_->rig.Ready()) return;
    auto& base = impl_->visualBase;
    if (base.size() != wheelVisuals.size()) base.assign(wheelVisuals.size(), glm::vec3(NAN));
    for (size_t i = 0; i < wheelVisuals.size() && int(i) < impl_->rig.WheelCount(); ++i) {
        GameObject* vis = wheelVisuals[i].get();
        if (!vis) continue;
        GameObject& root = gameObject();
        if (std::isnan(base[i].x)) base[i] = root.InverseTransformPoint(vis->Position());
        const btWheelInfo& w = impl_->rig.Wheel(int(i));
        // Height from the physics wheel; along and across the model keeps its own place.
        const float centreY = tuning.suspension.connectionHeight - float(w.m_raycastInfo.m_suspensionLength);
        vis->SetPosition(root.TransformPoint({base[i].x, centreY, base[i].z}));
        vis->localRotation = glm::angleAxis(float(w.m_steering), glm::vec3(0, 1, 0)) *
                             glm::angleAxis(float(w.m_rotation), glm::vec3(1, 0, 0));
    }
}

// ---- read-outs -----------------------------------------------------------------------

RigidBody* VehicleController::Body() const { return gameObject().GetComponent<RigidBody>(); }

int VehicleController::Gear() const { return impl_->gearbox.Gear(); }

float VehicleController::EngineRpm() const { return impl_->engine.Normalised(tuning.engine); }

float VehicleController::SteerAngle() const { return impl_->steering.Angle(); }

bool VehicleController::IsParked() const { return impl_->brakes.Parked(); }

bool VehicleController::IsBraking() const {
    if (input.brake > 0.01f || input.handbrake) return true;
    const int gear = Gear();
    constexpr float kTurn = Gearbox::kDirectionChangeSpeed;
    return (input.throttle > 0.01f && gear < 0 && speed_ < -kTurn) || (input.throttle < -0.01f && gear > 0 && speed_ > kTurn);
}

TrailerPhysics* VehicleController::Trailer() const {
    ConfigurableJoint* j = impl_->trailerJoint.get();
    return j ? j->gameObject().GetComponent<TrailerPhysics>() : nullptr;
}

float VehicleController::Articulation() const {
    ConfigurableJoint* j = impl_->trailerJoint.get();
    return j && j->ConnectedBody() ? j->RelativeAngles().x : 0.0f;
}

int VehicleController::WheelCount() const { return impl_->rig.Ready() ? impl_->rig.WheelCount() : int(impl_->suspension.Wheels().size()); }

glm::mat4 VehicleController::WheelLocalMatrix(int index) const { return impl_->rig.WheelLocalMatrix(index); }

}  // namespace hh
