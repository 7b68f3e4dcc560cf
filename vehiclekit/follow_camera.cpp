#include "vehiclekit/follow_camera.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "vehiclekit/trailer_physics.h"
#include "vehiclekit/vehicle_controller.h"
#include "vehiclekit/vehicle_kit_hooks.h"

namespace hh {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Fraction of the way to close in `dt` at `rate` per second, the same at any frame rate.
float Damp(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }

float WrapAngle(float a) {
    const float twoPi = glm::two_pi<float>();
    a = std::fmod(a + glm::pi<float>(), twoPi);
    if (a < 0.0f) a += twoPi;
    return a - glm::pi<float>();
}

// Rotation whose +z looks along `forward`, +y as close to up as it allows.
glm::quat LookRotation(const glm::vec3& forward, const glm::quat& fallback) {
    const float len = glm::length(forward);
    if (len < 1e-5f) return fallback;
    const glm::vec3 z = forward / len;
    glm::vec3 x = glm::cross(kUp, z);
    if (glm::length(x) < 1e-5f) return fallback;  // straight up or down
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    return glm::quat_cast(glm::mat3(x, y, z));
}

bool IsInside(const GameObject& child, const GameObject& ancestor) {
    for (const GameObject* o = &child; o; o = o->Parent())
        if (o == &ancestor) return true;
    return false;
}

GameObject* FindDescendant(const GameObject& root, const std::string& name) {
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        GameObject* c = root.Child(i);
        if (c->name == name) return c;
        if (GameObject* deeper = FindDescendant(*c, name)) return deeper;
    }
    return nullptr;
}

}  // namespace

void FollowCamera::Awake() {
    distance = defaultDistance;
    height = defaultHeight;
    shownDistance_ = distance;
    shownHeight_ = height;
}

bool FollowCamera::TrailerHitched() const {
    const auto& attached = VehicleKitHooks::Of(engine()).isTrailerAttached;
    return attached && attached();
}

void FollowCamera::SetTarget(GameObject* vehicle) {
    target = Handle<GameObject>(vehicle);
    TargetChanged();
}

void FollowCamera::SetMode(CameraMode mode) {
    mode_ = mode;
    snap_ = true;
    if (mode == CameraMode::ThirdPerson) ApplyThirdPersonRule();
    if (mode == CameraMode::Wheel) ApplyWheelRule();
    if (mode == CameraMode::Fixed && target) PlaceFixedAhead(TargetPose());
}

void FollowCamera::CycleMode() {
    switch (mode_) {
    case CameraMode::ThirdPerson: SetMode(CameraMode::Hood); break;
    case CameraMode::Hood: SetMode(CameraMode::Wheel); break;
    case CameraMode::Wheel: SetMode(CameraMode::Fixed); break;
    case CameraMode::Fixed: SetMode(CameraMode::ThirdPerson); break;
    }
}

void FollowCamera::ToggleLookBack() {
    if (mode_ != CameraMode::ThirdPerson) {
        SetMode(CameraMode::ThirdPerson);
        lookBackAsked_ = true;
        return;
    }
    lookBackAsked_ = !hitchWanted_;
    if (!lookBackAsked_) hitchWanted_ = false;
}

void FollowCamera::AdjustCameraForTrailer() {
    if (mode_ == CameraMode::ThirdPerson) ApplyThirdPersonRule();
    if (mode_ == CameraMode::Wheel) ApplyWheelRule();
}

void FollowCamera::ApplyThirdPersonRule() {
    // The view glides to the new distance and height rather than jumping: a hitch
    // happens while driving. With a trailer it stands over the load, however tall:
    // 13 m back is above the trailer's rear, and a view from inside a stack of crates
    // shows nothing of the road.
    const bool hitched = TrailerHitched();
    distance = hitched ? kTrailerDistance : defaultDistance;
    height = hitched ? std::max(kTrailerHeight, RigTopAbove() + kOverTheLoad) : defaultHeight;
}

float FollowCamera::RigTopAbove() const {
    if (!target) return 0.0f;
    // The hitched trailer hangs under the truck, so the truck's meshes include its load.
    std::vector<MeshRenderer*> meshes;
    target->GetComponentsInChildren<MeshRenderer>(meshes);
    float top = target->Position().y;
    for (const MeshRenderer* r : meshes) {
        if (!r->mesh) continue;
        const glm::vec3 lo = r->mesh->boundsMin(), hi = r->mesh->boundsMax();
        const glm::mat4 m = r->gameObject().WorldMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
            top = std::max(top, glm::vec3(m * glm::vec4(p, 1.0f)).y);
        }
    }
    return top - target->Position().y;
}

float FollowCamera::SightOverTheLoad(const GameObject& trailer, float behind) const {
    // In the truck's space: the cab's front and top from the truck's own meshes, the
    // load's front and top from the trailer's.
    const glm::mat4 toTruck = glm::inverse(target->WorldMatrix());
    glm::vec3 cab(-1e9f), load(-1e9f);
    std::vector<MeshRenderer*> meshes;
    target->GetComponentsInChildren<MeshRenderer>(meshes);
    for (const MeshRenderer* r : meshes) {
        if (!r->mesh) continue;
        glm::vec3& hi = IsInside(r->gameObject(), trailer) ? load : cab;
        const glm::vec3 lo = r->mesh->boundsMin(), top = r->mesh->boundsMax();
        const glm::mat4 m = toTruck * r->gameObject().WorldMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 p((corner & 1) ? top.x : lo.x, (corner & 2) ? top.y : lo.y, (corner & 4) ? top.z : lo.z);
            hi = glm::max(hi, glm::vec3(m * glm::vec4(p, 1.0f)));
        }
    }
    // Sighted a little below the cab's roof at its front, over the load's front top edge.
    const float noseHeight = cab.y * 0.8f, loadTop = load.y + 0.1f;
    const float run = cab.z - load.z;  // m from the load's front to the cab's
    if (cab.z < -1e8f || load.z < -1e8f || loadTop <= noseHeight || run < 0.5f) return 0.0f;
    return std::min(noseHeight + (loadTop - noseHeight) * (cab.z + behind) / run, behind);
}

bool FollowCamera::KeepOutOfRig(glm::vec3& position, bool withTruck) const {
    GameObject* rig = target.get();
    if (!rig) return false;
    // The trailers of the scene near the truck: the one hitched, and the one being backed
    // onto, which is not yet the rig's. Their drawn models (and the truck's), not the
    // markers over them.
    std::vector<MeshRenderer*> meshes;
    auto addModel = [&](GameObject& go) {
        GameObject* model = go.FindChild("Model");
        (model ? *model : go).GetComponentsInChildren<MeshRenderer>(meshes);
    };
    for (TrailerPhysics* t : engine().ActiveScene().FindObjectsOfType<TrailerPhysics>())
        if (glm::distance(t->gameObject().Position(), rig->Position()) < kTrailerReach) addModel(t->gameObject());
    if (withTruck) addModel(*rig);
    bool moved = false;
    // Twice: rising out of one box may land in another above it.
    for (int pass = 0; pass < 2; ++pass)
        for (const MeshRenderer* r : meshes) {
            if (!r->mesh || !r->gameObject().ActiveInHierarchy()) continue;
            const glm::mat4 world = r->gameObject().WorldMatrix();
            const glm::vec3 local = glm::vec3(glm::inverse(world) * glm::vec4(position, 1.0f));
            // The clearance in the mesh's own units (its object may be scaled).
            const glm::vec3 unit(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                                 glm::length(glm::vec3(world[2])));
            const glm::vec3 grow = rigClearance / glm::max(unit, glm::vec3(1e-4f));
            const glm::vec3 lo = r->mesh->boundsMin() - grow, hi = r->mesh->boundsMax() + grow;
            if (glm::any(glm::lessThan(local, lo)) || glm::any(glm::greaterThan(local, hi))) continue;
            position = glm::vec3(world * glm::vec4(local.x, hi.y, local.z, 1.0f));
            moved = true;
        }
    return moved;
}

void FollowCamera::ApplyWheelRule() {
    GameObject* anchor = wheelCamera.get();
    GameObject* point = anchor;
    if (anchor && TrailerHitched() && anchor->ChildCount() > 0) point = anchor->Child(0);
    wheelViewPoint_ = Handle<GameObject>(point);
    if (mode_ != CameraMode::Wheel || !point) return;
    // The view moves at once, not at the next frame.
    const Pose p = target ? FollowPoint(*point, TargetPose()) : Pose{point->Position(), point->Rotation()};
    gameObject().SetPositionAndRotation(p.position, p.rotation);
}

void FollowCamera::TargetChanged() {
    followed_ = target;
    snap_ = true;
    GameObject* t = target.get();
    if (!t) return;
    if (!wheelCamera) wheelCamera = Handle<GameObject>(FindDescendant(*t, "WheelCamera"));
    if (!wheelCamera) {
        GameObject& anchor = t->CreateChild("WheelCamera");
        anchor.localPosition = wheelOffset;
        anchor.CreateChild("TrailerView").localPosition = wheelTrailerOffset;
        wheelCamera = Handle<GameObject>(anchor);
    }
    if (GameObject* anchor = wheelCamera.get(); anchor && !IsInside(*anchor, *t))
        anchor->SetParent(t, false);  // its local offset is meant relative to the vehicle
    hoodPoint_ = Handle<GameObject>(FindDescendant(*t, "HoodCamera"));
    hitchPoint_ = Handle<GameObject>(FindDescendant(*t, "HitchCamera"));
    backingTime_ = 0.0f;
    const Pose pose = TargetPose();
    lastTargetPosition_ = pose.position;
    if (mode_ == CameraMode::Wheel) ApplyWheelRule();
    else wheelViewPoint_ = Handle<GameObject>(wheelCamera.get());
    if (mode_ == CameraMode::Fixed) PlaceFixedAhead(pose);
}

FollowCamera::Pose FollowCamera::InterpolatedPose(const GameObject& go) {
    if (const auto* rb = go.GetComponent<RigidBody>(); rb && rb->InWorld())
        return {rb->InterpolatedPosition(), rb->InterpolatedRotation()};
    return {go.Position(), go.Rotation()};
}

FollowCamera::Pose FollowCamera::TargetPose() const { return InterpolatedPose(*target); }

FollowCamera::Pose FollowCamera::FollowPoint(const GameObject& point, const Pose& targetPose) const {
    const GameObject& t = *target;
    if (!IsInside(point, t)) return {point.Position(), point.Rotation()};
    // The point's offset from the target as the hierarchy has it, carried by the
    // target's interpolated pose.
    const glm::quat inv = glm::inverse(t.Rotation());
    const glm::vec3 localPos = inv * (point.Position() - t.Position());
    const glm::quat localRot = inv * point.Rotation();
    return {targetPose.position + targetPose.rotation * localPos, targetPose.rotation * localRot};
}

glm::vec3 FollowCamera::TargetVelocity(const Pose& pose, double dt) {
    if (const auto* rb = target->GetComponent<RigidBody>(); rb && rb->InWorld()) return rb->Velocity();
    if (dt <= 0.0 || snap_) return glm::vec3(0.0f);
    return (pose.position - lastTargetPosition_) / float(dt);
}

void FollowCamera::LateUpdate() {
    if (target.get() != followed_.get()) TargetChanged();
    if (!target) return;
    const float dt = float(engine().clock.deltaTime);
    const Pose pose = TargetPose();
    const glm::vec3 velocity = TargetVelocity(pose, dt);
    switch (mode_) {
    case CameraMode::ThirdPerson: UpdateThirdPerson(pose, velocity, dt); break;
    case CameraMode::Hood: UpdateHood(pose, velocity, dt); break;
    case CameraMode::Wheel: UpdateWheel(pose); break;
    case CameraMode::Fixed: UpdateFixed(pose); break;
    }
    const bool rearViewMode = mode_ == CameraMode::ThirdPerson || mode_ == CameraMode::Hood;
    if (!rearViewMode && baseFieldOfView_ >= 0.0f) {
        hitchBlend_ = 0.0f;  // the other views keep the camera's own field of view
        if (auto* cam = gameObject().GetComponent<Camera>()) {
            cam->fieldOfView = baseFieldOfView_;
            cam->mirrored = false;
        }
    }
    lastTargetPosition_ = pose.position;
    snap_ = false;
}

void FollowCamera::UpdateThirdPerson(const Pose& pose, const glm::vec3& velocity, float dt) {
    const glm::vec3 facing = pose.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const float truckYaw = std::atan2(facing.x, facing.z);
    const glm::vec3 flatFacing = glm::vec3(std::sin(truckYaw), 0.0f, std::cos(truckYaw));
    const float speed = glm::dot(velocity, flatFacing);  // m/s along the truck, - reversing
    const bool reversing = speed < -reverseSpeed;
    float yaw = truckYaw;
    float towingOn = 0.0f;  // 0 .. 1 towing forwards at towLeadSpeed and faster
    float folded = 0.0f;    // 0 .. 1 the trailer swung out of line, up to towTurnAngle
    if (const auto* vehicle = target->GetComponent<VehicleController>()) {
        if (const TrailerPhysics* trailer = vehicle->Trailer()) {
            const glm::vec3 t = InterpolatedPose(trailer->gameObject()).rotation * glm::vec3(0.0f, 0.0f, 1.0f);
            const float onward = glm::clamp(speed / std::max(towLeadSpeed, 0.1f), 0.0f, 1.0f);
            towingOn = onward * (1.0f - reverseBlend_);
            if (sightTrailer_.get() != &trailer->gameObject()) {
                sightTrailer_ = Handle<GameObject>(trailer->gameObject());
                towSight_ = SightOverTheLoad(trailer->gameObject(), towDistance);
            }
            const float forwardShare = trailerShare + (towLeadShare - trailerShare) * onward;
            const float share = forwardShare + (trailerReverseShare - forwardShare) * reverseBlend_;
            const float hitchAngle = WrapAngle(std::atan2(t.x, t.z) - truckYaw);
            folded = glm::clamp(std::abs(hitchAngle) / glm::radians(std::max(towTurnAngle, 1.0f)), 0.0f, 1.0f);
            yaw = WrapAngle(truckYaw + hitchAngle * share);
        }
    }
    // Aim at where the heading will be, by as much as the glide lags: a steady turn is
    // followed without trailing.
    const float headingRate = headingDamping + (towHeadingDamping - headingDamping) * towingOn;
    const float lead = turnLead + (1.0f / std::max(headingRate, 0.1f) - turnLead) * towingOn;
    if (const auto* rb = target->GetComponent<RigidBody>(); rb && rb->InWorld() && speed > 0.5f)
        yaw = WrapAngle(yaw + glm::clamp(rb->AngularVelocity().y * lead, -0.6f, 0.6f));
    // Aim where the rig is going: ahead when driving, back over the trailer when
    // reversing.
    const float lookAhead = glm::clamp(speed * lookAheadTime, -0.45f * distance, maxLookAhead);

    // Towing forwards the view comes in behind the cab and rises until the cab's front
    // shows over the load.
    const float wantedDistance = distance + (std::min(towDistance, distance) - distance) * towingOn;
    const float wantedHeight = height + (std::max(0.0f, towSight_ - height) + towTurnRise * folded) * towingOn;
    if (snap_) {
        heading_ = yaw;
        shownDistance_ = wantedDistance;
        shownHeight_ = wantedHeight;
        reverseBlend_ = reversing ? 1.0f : 0.0f;
        lookAhead_ = lookAhead;
    } else {
        heading_ = WrapAngle(heading_ + WrapAngle(yaw - heading_) * Damp(headingRate, dt));
        shownDistance_ += (wantedDistance - shownDistance_) * Damp(distanceDamping, dt);
        shownHeight_ += (wantedHeight - shownHeight_) * Damp(distanceDamping, dt);
        // Rising takes about a second; a short stop while reversing keeps the view up.
        reverseBlend_ += ((reversing ? 1.0f : 0.0f) - reverseBlend_) * Damp(reversing ? 2.0f : 0.7f, dt);
        lookAhead_ += (lookAhead - lookAhead_) * Damp(heightDamping, dt);
    }

    const glm::vec3 behind = -glm::vec3(std::sin(heading_), 0.0f, std::cos(heading_));
    glm::vec3 position = pose.position + behind * shownDistance_ +
                         kUp * (shownHeight_ + reverseBlend_ * reverseRise);
    position.y = std::max(position.y, pose.position.y + 1.0f);

    // The hitch view: wanted from the moment the truck backs (in reverse gear with the
    // pedal down, or rolling backwards) until it drives forwards again; only without a
    // trailer, whose own reversing view watches the trailer instead.
    const auto* vehicle = target->GetComponent<VehicleController>();
    const bool towing = vehicle && vehicle->Trailer();
    TrackBacking(speed, dt, hitchView && !towing);
    glm::vec3 hitchPos, hitchLook;
    HitchViewPoints(pose, truckYaw, hitchPos, hitchLook);
    position = glm::mix(position, hitchPos, hitchBlend_);
    ApplyHitchLens();
    if (avoidObstacles) {
        // In at once in front of an obstacle, back out gently once it is passed.
        const glm::vec3 pivot = pose.position + kUp * (lookHeight + 1.0f);
        const float wanted = glm::distance(pivot, position);
        const float clear = ClearDistance(pivot, position);
        if (snap_ || clear < clearance_)
            clearance_ = clear;
        else
            clearance_ += (clear - clearance_) * Damp(distanceDamping, dt);
        if (clearance_ < wanted) position = pivot + (position - pivot) * (clearance_ / wanted);
    }
    // A higher view (a trailer hitched) aims higher by as much, so that it looks over
    // the load along the road instead of down into it. Risen further to see the cab over
    // the load it aims a little lower instead, keeping the trailer in the picture too.
    const float aim = lookHeight + std::max(0.0f, std::min(shownHeight_, height) - defaultHeight) -
                      0.4f * std::max(0.0f, shownHeight_ - height) - towAimDrop * towingOn;
    // Ahead along the truck, a little into a turn; backwards along the view, which
    // follows the trailer.
    float turnLook = 0.0f;
    if (const auto* rb = target->GetComponent<RigidBody>(); rb && rb->InWorld() && speed > 0.5f)
        turnLook = glm::clamp(rb->AngularVelocity().y * turnLookTime, -glm::radians(maxTurnLook),
                              glm::radians(maxTurnLook)) * towingOn;
    const float lookYaw = truckYaw + turnLook;
    const glm::vec3 intoTurn(std::sin(lookYaw), 0.0f, std::cos(lookYaw));
    const glm::vec3 lookDir = lookAhead_ >= 0.0f ? intoTurn : -behind;
    const glm::vec3 look = glm::mix(pose.position + kUp * aim + lookDir * lookAhead_, hitchLook, hitchBlend_);
    KeepOutOfRig(position, false);
    gameObject().SetPositionAndRotation(position, LookRotation(look - position, gameObject().Rotation()));
}

float FollowCamera::ClearDistance(const glm::vec3& pivot, const glm::vec3& wanted) const {
    const PhysicsWorld* world = engine().GetSystem<PhysicsWorld>();
    const float length = glm::distance(pivot, wanted);
    if (!world || length < 1e-3f) return length;
    const glm::vec3 dir = (wanted - pivot) / length;
    const GameObject* rig = &target->Root();  // a hitched trailer hangs under the truck
    float travelled = 0.0f;
    // The ray reports only the nearest hit: step past the rig's own parts and moving
    // bodies (cars, pedestrians) a few times.
    for (int cast = 0; cast < 6 && travelled < length; ++cast) {
        RaycastHit hit;
        const glm::vec3 from = pivot + dir * travelled;
        if (!world->Raycast(from, dir, length - travelled + obstacleMargin, hit)) return length;
        const bool ownRig = hit.gameObject && &hit.gameObject->Root() == rig;
        const bool moving = hit.rigidBody && !hit.rigidBody->isKinematic;
        if (!ownRig && !moving) return std::max(0.5f, travelled + hit.distance - obstacleMargin);
        travelled += hit.distance + 0.05f;
    }
    return length;
}

void FollowCamera::TrackBacking(float speed, float dt, bool allowed) {
    const auto* vehicle = target->GetComponent<VehicleController>();
    backingTime_ = speed < -reverseSpeed * 0.5f ? backingTime_ + dt : 0.0f;
    const bool backing = backingTime_ >= hitchViewDelay;
    const bool forwards = speed > reverseSpeed || (vehicle && vehicle->Gear() > 0 && vehicle->input.throttle > 0.01f);
    if (forwards) lookBackAsked_ = false;
    if (!allowed) {
        hitchWanted_ = false;
    } else if (backing || lookBackAsked_) {
        hitchWanted_ = true;
    } else if (forwards) {
        hitchWanted_ = false;
    }
    const float blendTarget = hitchWanted_ ? 1.0f : 0.0f;
    hitchBlend_ = snap_ ? blendTarget : hitchBlend_ + (blendTarget - hitchBlend_) * Damp(hitchViewDamping, dt);
    if (hitchBlend_ < 1e-3f) hitchBlend_ = 0.0f;
}

void FollowCamera::HitchViewPoints(const Pose& pose, float truckYaw, glm::vec3& standAt, glm::vec3& lookAt) const {
    // Fixed to the truck's heading (a rear view, not a chase view).
    const glm::quat flatTurn = glm::angleAxis(truckYaw, kUp);
    glm::vec3 stand = hitchViewOffset, look = hitchViewLookAt;
    if (const GameObject* point = hitchPoint_.get()) {
        const glm::quat inv = glm::inverse(target->Rotation());
        stand = inv * (point->Position() - target->Position());
        look = stand + inv * point->Forward() * 8.0f;
    }
    standAt = pose.position + flatTurn * stand;
    lookAt = pose.position + flatTurn * look;
}

void FollowCamera::ApplyHitchLens() {
    if (auto* cam = gameObject().GetComponent<Camera>()) {
        if (baseFieldOfView_ < 0.0f) baseFieldOfView_ = cam->fieldOfView;
        cam->fieldOfView = baseFieldOfView_ + (hitchViewFieldOfView - baseFieldOfView_) * hitchBlend_;
        // Shown as a reversing camera shows it, mirrored: the kingpin on the screen's left
        // is to the truck's left, so steering towards it on screen steers the fifth wheel
        // towards it.
        cam->mirrored = hitchViewMirrored && hitchBlend_ > 0.5f;
    }
}

FollowCamera::Pose FollowCamera::HoodPose(const Pose& pose) const {
    if (const GameObject* hood = hoodPoint_.get()) return FollowPoint(*hood, pose);
    const glm::quat pitch = glm::angleAxis(glm::radians(hoodPitch), glm::vec3(1.0f, 0.0f, 0.0f));  // + looks down
    return {pose.position + pose.rotation * hoodOffset, pose.rotation * pitch};
}

void FollowCamera::UpdateHood(const Pose& pose, const glm::vec3& velocity, float dt) {
    Pose p = HoodPose(pose);
    // Backing, a view from the cab looking forwards shows nothing of where the truck
    // goes: the hood view turns into the rear view by the same rule as the follow view.
    // With a trailer hitched it looks back along the trailer to its tail.
    const glm::vec3 facing = pose.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const float truckYaw = std::atan2(facing.x, facing.z);
    const float speed = glm::dot(velocity, glm::vec3(std::sin(truckYaw), 0.0f, std::cos(truckYaw)));
    TrackBacking(speed, dt, hitchView);
    if (hitchBlend_ > 0.0f) {
        glm::vec3 stand, look;
        HitchViewPoints(pose, truckYaw, stand, look);
        if (const auto* vehicle = target->GetComponent<VehicleController>())
            if (const TrailerPhysics* trailer = vehicle->Trailer()) {
                const Pose t = InterpolatedPose(trailer->gameObject());
                look = t.position - t.rotation * glm::vec3(0.0f, 0.0f, kRearViewReach) + kUp * lookHeight;
            }
        const glm::quat rear = LookRotation(look - stand, p.rotation);
        p = {glm::mix(p.position, stand, hitchBlend_), glm::slerp(p.rotation, rear, hitchBlend_)};
        KeepOutOfRig(p.position, false);
    }
    gameObject().SetPositionAndRotation(p.position, p.rotation);
    ApplyHitchLens();
}

void FollowCamera::UpdateWheel(const Pose& pose) {
    if (!wheelViewPoint_ && wheelCamera) ApplyWheelRule();
    const GameObject* point = wheelViewPoint_.get();
    if (!point) {
        const Pose hood = HoodPose(pose);  // no anchor on this vehicle
        gameObject().SetPositionAndRotation(hood.position, hood.rotation);
        return;
    }
    Pose p = FollowPoint(*point, pose);
    KeepOutOfRig(p.position, false);
    gameObject().SetPositionAndRotation(p.position, p.rotation);
}

void FollowCamera::PlaceFixedAhead(const Pose& pose) {
    const glm::vec3 facing = pose.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 flat(facing.x, 0.0f, facing.z);
    flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 side = glm::cross(kUp, flat);
    fixedPosition_ = pose.position + flat * fixedStandOff + side * 6.0f + kUp * 2.5f;
}

void FollowCamera::UpdateFixed(const Pose& pose) {
    if (snap_ || glm::distance(fixedPosition_, pose.position) > fixedMaxDistance) PlaceFixedAhead(pose);
    // A rig that swings into the view (a trailer cutting the corner) sends it on ahead;
    // one that still stands there lifts it over.
    glm::vec3 clear = fixedPosition_;
    if (KeepOutOfRig(clear, true)) {
        PlaceFixedAhead(pose);
        KeepOutOfRig(fixedPosition_, true);
    }
    const glm::vec3 look = pose.position + kUp * lookHeight;
    gameObject().SetPositionAndRotation(fixedPosition_, LookRotation(look - fixedPosition_, gameObject().Rotation()));
}

}  // namespace hh
