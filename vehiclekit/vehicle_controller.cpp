// The truck: driver input -> gearbox, engine, brakes and steering -> the raycast vehicle;
// anti-roll bars and the parking lock around it.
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
// Asking for the other direction brakes until the truck is slower than this.
constexpr float kDirectionChangeSpeed = 0.5f;

float TorqueCurve(const VehicleTuning& t, float rpm) {
    // Normalised: 0.6 at idle, full from 1100 to 1600 rpm, 0.75 at the redline.
    if (rpm <= t.idleRpm) return 0.6f;
    if (rpm < 1100.0f) return 0.6f + 0.4f * (rpm - t.idleRpm) / std::max(1100.0f - t.idleRpm, 1.0f);
    if (rpm <= 1600.0f) return 1.0f;
    const float k = std::clamp((rpm - 1600.0f) / std::max(t.redlineRpm - 1600.0f, 1.0f), 0.0f, 1.0f);
    return 1.0f - 0.25f * k;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

// ---- set-up --------------------------------------------------------------------------

struct VehicleController::Impl : StepListener {
    VehicleController& self;
    PhysicsWorld* world = nullptr;
    RaycastRig rig;
    std::vector<WheelSpec> specs;
    std::vector<int> axleOf;  // wheel -> axle index
    Handle<ConfigurableJoint> trailerJoint;
    bool hitchedStiffness = false;
    int boundGeneration = 0;
    float shiftTimer = 0.0f;
    bool lockWanted = false;
    glm::vec3 lockNormal{0, 1, 0};
    std::vector<glm::vec3> visualBase;  // each visual's first seen position, root space
    // Where the parking lock holds a body, along the ground.
    struct Pin {
        const btRigidBody* body = nullptr;
        btVector3 at{0, 0, 0};
    };
    Pin truckPin;

    explicit Impl(VehicleController& c) : self(c) {}

    void BuildSpecs() {
        const VehicleTuning& t = self.tuning;
        specs.clear();
        axleOf.clear();
        for (size_t a = 0; a < t.axles.size(); ++a) {
            const AxleTuning& axle = t.axles[a];
            for (int side = 0; side < 2; ++side) {
                WheelSpec w;
                w.connection = {side == 0 ? -axle.halfTrack : axle.halfTrack, t.connectionHeight, axle.z};
                w.radius = t.wheelRadius;
                w.restLength = t.suspensionRestLength;
                w.travel = t.suspensionTravel;
                w.stiffness = t.suspensionStiffness;
                w.compressionDamping = t.compressionDamping;
                w.relaxationDamping = t.relaxationDamping;
                w.maxForce = t.maxSuspensionForce;
                w.frictionSlip = t.frictionSlip;
                w.rollInfluence = t.rollInfluence;
                w.front = axle.steered;
                specs.push_back(w);
                axleOf.push_back(int(a));
            }
        }
    }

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
        const VehicleTuning& t = self.tuning;
        const float lock = t.maxSteerAngle * kDeg;
        const float fold = t.reversingAssistFoldLimit * kDeg;
        const float asked = std::min(t.reversingAssistMaxAngle * kDeg, fold - 10.0f * kDeg);
        // The articulation's sign: + when the trailer's nose points to the truck's +x,
        // which is its tail swinging to -x.
        const float wanted = -steerIn * asked;
        const float articulation = joint.RelativeAngles().x;
        float frontZ = 0.0f, rearZ = 0.0f;
        MeanAxlePositions(t, frontZ, rearZ);
        const GameObject& trailer = joint.gameObject();
        const float kingpinZ = self.gameObject().InverseTransformPoint(trailer.Position()).z;
        const float behindAxle = rearZ - kingpinZ;  // + when the kingpin sits behind the rear axle
        const float trailerBase = TrailerWheelbase(trailer);
        // The arc on which both turn alike: tan(steer) = L sin(angle) / (L2 + c cos(angle)).
        // Holding the trailer's tail to one side takes steering towards that side.
        const float feed = -std::atan(Wheelbase() * std::sin(wanted) /
                                     std::max(trailerBase + behindAxle * std::cos(wanted), 1.0f));
        float aim = feed - t.reversingAssistGain * (articulation - wanted);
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
        float brake = 0.0f;  // 0..1 after the direction logic
        float drive = 0.0f;  // 0..1 of the engine asked for, in the gear's direction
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
                towed->serviceBrake = self.input.handbrake ? 1.0f : st.brake;
        Steering(st);
        Wheels(st);
        ParkingLock(st);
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
        if (!rig.Bind(*world, *body, specs)) return false;
        if (rig.Generation() != boundGeneration) {  // (re)built: every wheel at its tuning again
            boundGeneration = rig.Generation();
            hitchedStiffness = false;
        }
        st.body = body;
        btRigidBody* chassis = st.chassis = body->BulletBody();
        const VehicleTuning& t = self.tuning;

        // The trailer: whatever joint is connected to this body.
        ConfigurableJoint* joint = st.joint = FindTrailerJoint(*body);
        trailerJoint = Handle<ConfigurableJoint>(joint);
        RigidBody* trailerBody = st.trailerBody = joint ? joint->Body() : nullptr;
        rig.SetIgnore(chassis, trailerBody ? trailerBody->BulletBody() : nullptr);
        const bool hitched = trailerBody != nullptr;
        if (hitched != hitchedStiffness) {
            hitchedStiffness = hitched;
            for (int i = 0; i < rig.WheelCount(); ++i)
                if (!t.axles[axleOf[i]].steered)
                    rig.Wheel(i).m_suspensionStiffness = t.suspensionStiffness * (hitched ? t.hitchedRearStiffness : 1.0f);
        }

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
        const float dt = st.dt;
        const float v = st.v;
        float& brake = st.brake;
        float& drive = st.drive;
        // Direction and gear.
        const float throttle = std::clamp(self.input.throttle, -1.0f, 1.0f);
        brake = std::clamp(self.input.brake, 0.0f, 1.0f);
        drive = 0.0f;
        if (throttle > 0.01f) {
            if (self.gear_ < 0 && v < -kDirectionChangeSpeed) {
                brake = std::max(brake, throttle);
            } else {
                if (self.gear_ <= 0) self.gear_ = 1;
                drive = throttle;
            }
        } else if (throttle < -0.01f) {
            if (self.gear_ > 0 && v > kDirectionChangeSpeed) {
                brake = std::max(brake, -throttle);
            } else {
                self.gear_ = -1;
                drive = -throttle;
            }
        }
        const int gears = int(t.gearRatios.size());
        if (self.gear_ > gears) self.gear_ = gears;
        const float wheelRpm = std::abs(v) / t.wheelRadius * 60.0f / (2.0f * kPi);
        auto ratioOf = [&](int g) {
            if (g < 0) return t.reverseRatio;
            if (g == 0 || gears == 0) return 0.0f;
            return t.gearRatios[std::clamp(g, 1, gears) - 1];
        };
        if (shiftTimer > 0.0f) shiftTimer -= dt;
        if (self.gear_ >= 1 && shiftTimer <= 0.0f) {
            const float rpmNow = wheelRpm * ratioOf(self.gear_) * t.finalDrive;
            if (rpmNow > t.shiftUpRpm && self.gear_ < gears && drive > 0.0f) {
                ++self.gear_;
                shiftTimer = t.shiftTime;
            } else if (rpmNow < t.shiftDownRpm && self.gear_ > 1) {
                --self.gear_;
                shiftTimer = t.shiftTime * 0.5f;
            }
        }
        const float ratio = ratioOf(self.gear_) * t.finalDrive;
        float rpm = wheelRpm * ratio;
        // Below the clutch's lock-up the engine runs at idle, revving with the pedal.
        rpm = std::max(rpm, t.idleRpm + drive * 500.0f);
        rpm = std::min(rpm, t.redlineRpm);
        self.rpm_ = rpm;

        float& driveForce = st.driveForce;
        if (drive > 0.0f && shiftTimer <= 0.0f && ratio > 0.0f) {
            float torque = t.maxTorque * TorqueCurve(t, rpm);
            const float omega = rpm * 2.0f * kPi / 60.0f;
            torque = std::min(torque, t.maxPower / std::max(omega, 1.0f));
            driveForce = drive * torque * ratio * t.drivelineEfficiency / t.wheelRadius;
            // Governor: fade the drive over the last metre per second below top speed.
            const float top = self.gear_ < 0 ? std::min(t.reverseTopSpeed, self.reverseSpeedCap) : t.topSpeed;
            driveForce *= std::clamp(top - std::abs(v), 0.0f, 1.0f);
            if (self.gear_ < 0) driveForce = -driveForce;
        }
    }

    // The driver's aim, limited by speed, or one of the assists, turned towards at the
    // steering's rates.
    void Steering(StepState& st) {
        const VehicleTuning& t = self.tuning;
        const float dt = st.dt;
        const float v = st.v;
        ConfigurableJoint* joint = st.joint;
        const float drive = st.drive;
        // Steering: the driver's aim, limited by speed, or one of the assists.
        const SteeringResponse response = SteeringAt(t, Wheelbase(), v);
        const float maxAngle = response.fullLock * kDeg;
        const float steerIn = std::clamp(self.input.steer, -1.0f, 1.0f);
        float aim = steerIn * maxAngle;
        bool assisting = false;
        if (self.reversingAssist && joint && self.gear_ < 0 && (drive > 0.0f || v < -0.05f)) {
            aim = BackingSteer(*joint, steerIn);
            assisting = true;
        }
        if (!assisting && self.reverseTargetSet && !joint && self.gear_ < 0 && std::abs(steerIn) < 0.01f &&
            (drive > 0.0f || v < -0.05f)) {
            // Pure pursuit for the rear axle, which leads when reversing: the arc through
            // the target, + to the right as the steering angle.
            float frontZ = 0.0f, rearZ = 0.0f;
            MeanAxlePositions(t, frontZ, rearZ);
            const glm::vec3 local = self.gameObject().InverseTransformPoint(self.reverseTarget) - glm::vec3(0, 0, rearZ);
            const float x = local.x, behind = -local.z;
            if (behind > 0.3f) {
                aim = std::clamp(std::atan(2.0f * Wheelbase() * x / (x * x + behind * behind)), -maxAngle, maxAngle);
                assisting = true;
            }
        }
        // Away from straight at the response's rate, back towards it (or across it) at
        // its return rate; the assists work at walking pace, where both are quick.
        const bool towardsCentre = std::abs(aim) < std::abs(self.steerAngle_) || aim * self.steerAngle_ < 0.0f;
        const float rate = (towardsCentre ? response.returnRate : response.rate) * kDeg * dt;
        self.steerAngle_ = MoveTowards(self.steerAngle_, aim, rate);
    }

    // Per wheel: drive, brakes and rolling resistance; then air drag and the anti-roll bars.
    void Wheels(StepState& st) {
        const VehicleTuning& t = self.tuning;
        const float dt = st.dt;
        const float v = st.v;
        btRigidBody* chassis = st.chassis;
        const float mass = st.mass, brake = st.brake, drive = st.drive, driveForce = st.driveForce;
        const float speedAbs = std::abs(v);
        const glm::vec3 vel = st.vel, up = st.up;
        // Per wheel: drive, brakes, rolling resistance.
        int driven = 0;
        for (int i = 0; i < rig.WheelCount(); ++i)
            if (t.axles[axleOf[i]].driven && rig.Grounded(i)) ++driven;
        if (driven == 0)
            for (int i = 0; i < rig.WheelCount(); ++i)
                if (t.axles[axleOf[i]].driven) ++driven;
        const float staticLoad = mass * kGravity / float(std::max(rig.WheelCount(), 1));
        const bool coasting = drive <= 0.0f && brake <= 0.0f;
        for (int i = 0; i < rig.WheelCount(); ++i) {
            const AxleTuning& axle = t.axles[axleOf[i]];
            btWheelInfo& w = rig.Wheel(i);
            const float load = rig.Grounded(i) ? std::max(rig.Load(i), 0.0f) : 0.0f;
            const float loadOrStatic = load > 0.0f ? load : staticLoad;
            w.m_steering = axle.steered ? self.steerAngle_ : 0.0f;
            w.m_engineForce = (axle.driven && driveForce != 0.0f) ? driveForce / float(driven) : 0.0f;
            // Brake values are impulse caps per step: grip x load x dt does not change
            // with the step rate.
            float brakeImpulse = 0.0f;
            if (brake > 0.0f) brakeImpulse = brake * t.brakeGrip * t.frictionSlip * loadOrStatic * dt * axle.brakeShare;
            if (self.input.handbrake && axle.handbrake)
                brakeImpulse = std::max(brakeImpulse, t.frictionSlip * loadOrStatic * dt);
            float resistance = t.rollingResistance;
            if (coasting && self.gear_ != 0 && speedAbs > 0.3f) resistance += t.engineBraking;
            brakeImpulse = std::max(brakeImpulse, resistance * loadOrStatic * dt);
            if (brakeImpulse > resistance * loadOrStatic * dt * 1.01f) w.m_engineForce = 0.0f;
            w.m_brake = w.m_engineForce != 0.0f ? 0.0f : brakeImpulse;
        }

        // Air drag.
        if (speedAbs > 0.1f) {
            const glm::vec3 drag = -0.5f * 1.2f * t.dragArea * glm::length(vel) * vel;
            chassis->applyCentralForce(ToBt(drag));
        }

        // Anti-roll bars: the more compressed side of an axle is pushed up, the other
        // pulled down, by the difference in compression.
        for (int i = 0; i + 1 < rig.WheelCount(); i += 2) {
            if (!rig.Grounded(i) || !rig.Grounded(i + 1)) continue;
            const btWheelInfo& l = rig.Wheel(i);
            const btWheelInfo& r = rig.Wheel(i + 1);
            const float diff = float(r.m_raycastInfo.m_suspensionLength - l.m_raycastInfo.m_suspensionLength);
            const btVector3 f = ToBt(up * (t.antiRollStiffness * mass * diff));
            const btVector3 com = chassis->getCenterOfMassPosition();
            chassis->applyForce(f, l.m_raycastInfo.m_hardPointWS - com);
            chassis->applyForce(-f, r.m_raycastInfo.m_hardPointWS - com);
        }
    }

    // The parking lock's first half (the second runs after Bullet's step).
    void ParkingLock(StepState& st) {
        const VehicleTuning& t = self.tuning;
        const float speedAbs = std::abs(st.v);
        // Parking lock, first half: stopped and not driving, gravity's pull along the
        // ground is cancelled (up to what the tyres could hold).
        lockWanted = speedAbs < t.parkingSpeed && st.drive <= 0.0f && rig.GroundedCount() * 2 >= rig.WheelCount();
        self.parked_ = lockWanted;
        if (lockWanted) {
            lockNormal = rig.GroundNormal();
            HoldAgainstSlope(*st.chassis, t.frictionSlip);
            if (st.trailerBody) HoldAgainstSlope(*st.trailerBody->BulletBody(), t.frictionSlip);
        }
    }

    void HoldAgainstSlope(btRigidBody& b, float grip) {
        if (b.getInvMass() <= 0) return;
        const float m = 1.0f / b.getInvMass();
        const glm::vec3 g = ToGlm(b.getGravity());
        const glm::vec3 along = g - glm::dot(g, lockNormal) * lockNormal;
        glm::vec3 f = -m * along;
        const float cap = grip * m * std::abs(glm::dot(g, lockNormal));
        const float len = glm::length(f);
        if (len > cap && len > 0.0f) f *= cap / len;
        b.applyCentralForce(ToBt(f));
    }

    // ---- parking lock (after Bullet) ---------------------------------------------------
    // Second half: whatever the solver left of the motion along the ground goes. The
    // raycast wheels act outside the solver, so a braked rig would otherwise creep.
    // Zeroing the velocity alone still let a hitched rig creep about 9 mm/s: the
    // trailer's wheels and the joint push inside every step. So the lock also holds the
    // truck's position along the ground where it engaged; the trailer, held by the
    // joint, only loses its motion (pinning it too would freeze a hitch mid pull-in).
    void AfterStep(double) override {
        RigidBody* body = self.Body();
        if (!lockWanted || !body || !body->InWorld()) {
            truckPin.body = nullptr;
            return;
        }
        Still(*body->BulletBody(), &truckPin);
        ConfigurableJoint* j = trailerJoint.get();
        RigidBody* tb = j ? j->Body() : nullptr;
        if (tb && tb->InWorld()) Still(*tb->BulletBody(), nullptr);
    }

    void Still(btRigidBody& b, Pin* pin) {
        const btVector3 n = ToBt(lockNormal);
        const btVector3 v = b.getLinearVelocity();
        b.setLinearVelocity(n * v.dot(n));
        const btVector3 w = b.getAngularVelocity();
        b.setAngularVelocity(w - n * w.dot(n));
        if (!pin) return;
        btTransform t = b.getWorldTransform();
        if (pin->body != &b) {
            pin->body = &b;
            pin->at = t.getOrigin();
            return;
        }
        const btVector3 d = t.getOrigin() - pin->at;
        const btVector3 along = d - n * d.dot(n);
        // Moved further than creep in one step: game code placed it, or it was hit.
        if (along.length() > 0.02f) {
            pin->at = t.getOrigin();
            return;
        }
        t.setOrigin(t.getOrigin() - along);
        b.setWorldTransform(t);
    }
};

VehicleController::VehicleController() : impl_(std::make_unique<Impl>(*this)) {}
VehicleController::~VehicleController() {
    if (impl_->world) impl_->world->RemoveStepListener(*impl_);
}

void VehicleController::OnEnable() {
    impl_->world = engine().GetSystem<PhysicsWorld>();
    impl_->BuildSpecs();
    impl_->visualBase.clear();
    if (impl_->world) impl_->world->AddStepListener(*impl_);
    if (const auto& onEnabled = VehicleKitHooks::Of(engine()).onEnabled) onEnabled(*this);
}

void VehicleController::OnDisable() {
    if (impl_->world) impl_->world->RemoveStepListener(*impl_);
    impl_->rig.Reset();
    impl_->hitchedStiffness = false;
    parked_ = false;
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
        const float centreY = tuning.connectionHeight - float(w.m_raycastInfo.m_suspensionLength);
        vis->SetPosition(root.TransformPoint({base[i].x, centreY, base[i].z}));
        vis->localRotation = glm::angleAxis(float(w.m_steering), glm::vec3(0, 1, 0)) *
                             glm::angleAxis(float(w.m_rotation), glm::vec3(1, 0, 0));
    }
}

// ---- read-outs -----------------------------------------------------------------------

RigidBody* VehicleController::Body() const { return gameObject().GetComponent<RigidBody>(); }

float VehicleController::EngineRpm() const {
    return std::clamp((rpm_ - tuning.idleRpm) / std::max(tuning.redlineRpm - tuning.idleRpm, 1.0f), 0.0f, 1.0f);
}

bool VehicleController::IsBraking() const {
    if (input.brake > 0.01f || input.handbrake) return true;
    return (input.throttle > 0.01f && gear_ < 0 && speed_ < -kDirectionChangeSpeed) ||
           (input.throttle < -0.01f && gear_ > 0 && speed_ > kDirectionChangeSpeed);
}

TrailerPhysics* VehicleController::Trailer() const {
    ConfigurableJoint* j = impl_->trailerJoint.get();
    return j ? j->gameObject().GetComponent<TrailerPhysics>() : nullptr;
}

float VehicleController::Articulation() const {
    ConfigurableJoint* j = impl_->trailerJoint.get();
    return j && j->ConnectedBody() ? j->RelativeAngles().x : 0.0f;
}

int VehicleController::WheelCount() const { return impl_->rig.Ready() ? impl_->rig.WheelCount() : int(impl_->specs.size()); }

glm::mat4 VehicleController::WheelLocalMatrix(int index) const { return impl_->rig.WheelLocalMatrix(index); }

}  // namespace hh
