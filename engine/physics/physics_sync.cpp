// The physics world's sync, run before every step: colliders, bodies, poses and joints
// brought in line with the components and objects they stand for.

#include "engine/core/check.h"
#include "engine/physics/physics_world_impl.h"

namespace hh {

// ---- sync -------------------------------------------------------------------------------

void PhysicsWorld::Sync() {
    Impl& m = *impl_;
    m.syncedPoseWrites = GameObject::PoseWrites();
    m.syncedFrame = m.engine ? m.engine->clock.frameCount : ~uint64_t{0};
    // In this order: a collider's new shape makes its body's shape stale, and joints
    // connect bodies that are in the world.
    if (m.collidersDirty) m.SyncColliders();
    if (m.bodiesDirty) m.SyncBodies();
    m.SyncPoses();
    m.SyncJoints();
}

// Colliders: find their owner, build their shape and (static, trigger) object.
void PhysicsWorld::Impl::SyncColliders() {
    collidersDirty = false;
    listsStale = true;
    for (auto& cp : colliders)
        if (cp && cp->dirty) BuildCollider(*cp);
}

void PhysicsWorld::Impl::BuildCollider(ColliderRec& c) {
    c.dirty = false;
    if (c.owner) {
        c.owner->shapeDirty = true;
        bodiesDirty = true;
        auto& ch = c.owner->children;
        ch.erase(std::remove(ch.begin(), ch.end(), &c), ch.end());
    }
    RemoveColliderObject(c);
    c.owner = ResolveOwner(*c.comp);
    c.childIndex = -1;
    c.chain.clear();
    const bool staticUnderBody = c.owner && c.comp->StaticOnly() && !c.comp->isTrigger;
    if (!HH_CHECK(!staticUnderBody, "physics: a static-only collider (mesh, box set) under a rigid body is ignored (" +
                                        c.comp->gameObject().name + ")")) {
        c.owner = nullptr;
        c.shape.reset();
        return;
    }
    glm::vec3 scale;
    btTransform pose = c.owner ? ChildTransform(c, &scale) : StandaloneTransform(c, &scale);
    c.shape = c.comp->CreateShape(scale);
    if (!c.shape) return;
    if (c.owner && !c.comp->isTrigger) {
        c.owner->shapeDirty = true;
        bodiesDirty = true;
        return;
    }
    const int layer = c.comp->gameObject().layer;
    auto object = [&](btCollisionShape* shape) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setFriction(c.comp->friction);
        o->setRestitution(c.comp->restitution);
        o->setUserPointer(&c);
        o->setUserIndex(kKindStatic);
        o->setUserIndex2(-1);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->forceActivationState(ISLAND_SLEEPING);
        return o;
    };
    if (!c.comp->isTrigger && c.shape->isCompound()) {
        auto* set = static_cast<btCompoundShape*>(c.shape.get());
        for (int i = 0; i < set->getNumChildShapes(); ++i) c.parts.push_back(object(set->getChildShape(i)));
        PlaceStatic(c, pose);
        for (auto& part : c.parts) world.addCollisionObject(part.get(), FilterGroup(layer), FilterMask(layer));
        c.inWorld = true;
        PoseChain(c.comp->gameObject(), c.chain, c.chainValues);
        return;
    }
    c.object = object(c.shape.get());
    if (c.comp->isTrigger) {
        c.object->setUserIndex(kKindTrigger);
        c.object->setUserIndex2(c.owner ? int(c.owner->id) : -1);
        c.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                    (c.owner ? btCollisionObject::CF_KINEMATIC_OBJECT
                                             : btCollisionObject::CF_STATIC_OBJECT));
        // Triggers stay active so a sleeping body inside still counts as inside.
        c.object->forceActivationState(DISABLE_DEACTIVATION);
        if (c.owner) pose = StandaloneTransform(c, &scale);
    }
    PlaceStatic(c, pose);
    world.addCollisionObject(c.object.get(), FilterGroup(layer), FilterMask(layer));
    c.inWorld = true;
    PoseChain(c.comp->gameObject(), c.chain, c.chainValues);
}

// Bodies: shapes, mass and settings.
void PhysicsWorld::Impl::SyncBodies() {
    bodiesDirty = false;
    for (auto& bp : bodies)
        if (bp && (bp->shapeDirty || bp->settingsDirty || !bp->inWorld)) RebuildBody(*bp);
}

// Takes the body out of the world, brings what changed up to date and puts it back.
void PhysicsWorld::Impl::RebuildBody(BodyRec& b) {
    RigidBody& rb = *b.comp;
    if (b.inWorld) world.removeRigidBody(b.body.get());
    b.inWorld = false;
    if (b.shapeDirty) BuildBodyShape(b);
    if (b.settingsDirty) ApplyBodySettings(b);
    const int layer = rb.gameObject().layer;
    world.addRigidBody(b.body.get(), FilterGroup(layer), FilterMask(layer));
    if (!rb.useGravity) b.body->setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
}

// The body's shape from its colliders' (a compound, or a lone shape as it is), with
// the largest friction and bounce among them.
void PhysicsWorld::Impl::BuildBodyShape(BodyRec& b) {
    b.shapeDirty = false;
    for (ColliderRec* c : b.children)
        if (c) c->childIndex = -1;
    b.children.clear();
    auto compound = std::make_unique<btCompoundShape>(true, 0);
    float friction = 0.0f, restitution = 0.0f;
    for (auto& cp : colliders) {
        if (!cp || cp->owner != &b || cp->comp->isTrigger || !cp->shape) continue;
        glm::vec3 scale;
        compound->addChildShape(ChildTransform(*cp, &scale), cp->shape.get());
        cp->childIndex = int(b.children.size());
        b.children.push_back(cp.get());
        friction = std::max(friction, cp->comp->friction);
        restitution = std::max(restitution, cp->comp->restitution);
    }
    // A lone shape centred on the centre of mass goes in as it is: Bullet's compound
    // path costs a body resting on a mesh about a third more.
    btCollisionShape* use = compound.get();
    if (compound->getNumChildShapes() == 1) {
        const btTransform& ct = compound->getChildTransform(0);
        if (ct.getOrigin().length2() < 1e-10f && ct.getRotation().angle(btQuaternion::getIdentity()) < 1e-5f)
            use = compound->getChildShape(0);
    }
    b.body->setCollisionShape(use);
    b.compound = std::move(compound);
    b.body->setFriction(b.children.empty() ? 0.5f : friction);
    b.body->setRestitution(restitution);
    b.settingsDirty = true;
}

// Kinematic or dynamic, mass and inertia, damping, gravity, sleeping and locked axes.
void PhysicsWorld::Impl::ApplyBodySettings(BodyRec& b) {
    RigidBody& rb = *b.comp;
    b.settingsDirty = false;
    const bool kinematic = rb.isKinematic;
    int flags =
        b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    const float mass = kinematic ? 0.0f : std::max(rb.mass, 1e-3f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (b.children.empty()) {
            inertia = btVector3(1, 1, 1) * (mass / 6.0f);
        } else {
            b.body->getCollisionShape()->calculateLocalInertia(mass, inertia);
        }
    }
    b.body->setMassProps(mass, inertia);
    b.body->updateInertiaTensor();
    // A body as hard to turn about every axis (a cube, a crate) feels no
    // gyroscopic torque: Bullet's implicit step for it would only cost time.
    const btScalar most = inertia[inertia.maxAxis()], least = inertia[inertia.minAxis()];
    const bool round = !kinematic && most - least <= most * btScalar(1e-6);
    b.body->setFlags(round ? b.body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                           : b.body->getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    b.body->setDamping(std::clamp(rb.linearDamping, 0.0f, 1.0f), std::clamp(rb.angularDamping, 0.0f, 1.0f));
    if (rb.useGravity) {
        b.body->setFlags(b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
    }
    if (kinematic || rb.neverSleep || b.jointRefs > 0)
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    else if (b.body->getActivationState() == DISABLE_DEACTIVATION)
        b.body->forceActivationState(ACTIVE_TAG);
    rb.SetConstraints(rb.constraints_);
    b.written = false;  // take the object's pose
}

// Poses: game code moved a dynamic body (a teleport), kinematic bodies follow their
// objects, triggers follow theirs, moved static colliders are re-placed.
void PhysicsWorld::Impl::SyncPoses() {
    kinematicChildren = false;
    for (auto& bp : bodies) {
        if (!bp || !bp->inWorld) continue;
        if (bp->comp->isKinematic) FollowObject(*bp);
        else TakeTeleport(*bp);
    }
    RefreshLists();
    for (ColliderRec* cp : placed) {
        if (!cp->inWorld) continue;
        ColliderRec& c = *cp;
        const GameObject& go = c.comp->gameObject();
        if (!c.owner && !PoseChainChanged(go, c.chain, c.chainValues)) continue;
        glm::vec3 scale;
        PlaceStatic(c, StandaloneTransform(c, &scale));
        if (!c.owner) PoseChain(go, c.chain, c.chainValues);
    }
}

// A kinematic body is put where its object is.
void PhysicsWorld::Impl::FollowObject(BodyRec& b) {
    const GameObject& go = b.comp->gameObject();
    if (go.Parent()) kinematicChildren = true;
    // Unmoved since the last step: Bullet derives a zero velocity by itself.
    if (b.written && !PoseChainChanged(go, b.chain, b.chainValues)) return;
    const btTransform t = BodyTransformFromObject(b);
    const float jump = (t.getOrigin() - b.body->getWorldTransform().getOrigin()).length();
    b.body->setWorldTransform(t);
    if (!b.written || jump > kKinematicJump) b.body->setInterpolationWorldTransform(t);
    world.updateSingleAabb(b.body.get());  // rays before the next step find it here
    b.curPos = b.prevPos = go.Position();
    b.curRot = b.prevRot = go.Rotation();
    b.written = true;
    PoseChain(go, b.chain, b.chainValues);
}

// A dynamic body whose object game code moved (a teleport) starts again from there.
void PhysicsWorld::Impl::TakeTeleport(BodyRec& b) {
    const GameObject& go = b.comp->gameObject();
    // Roots (most bodies) compare their local pose; children need the world one.
    const bool root = go.Parent() == nullptr;
    const glm::vec3 p = root ? go.localPosition : go.Position();
    const glm::quat q = root ? go.localRotation : go.Rotation();
    const bool moved = !b.written || glm::length(p - b.writtenPos) > kTeleportDistance ||
                       std::abs(glm::dot(q, b.writtenRot)) < kTeleportDot;
    if (!moved) return;
    const btTransform t = BodyTransformFromObject(b);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.body->activate(true);
    b.prevPos = b.curPos = b.writtenPos = p;
    b.prevRot = b.curRot = b.writtenRot = q;
    b.written = true;
    world.updateSingleAabb(b.body.get());
}

// Joints: dropped when changed or when a body left, connected when both bodies are in.
void PhysicsWorld::Impl::SyncJoints() {
    for (auto& jp : joints)
        if (jp) SyncJoint(*jp);
}

void PhysicsWorld::Impl::SyncJoint(JointRec& j) {
    ConfigurableJoint& cj = *j.comp;
    RigidBody* own = cj.Body();
    RigidBody* other = cj.connected_.get();
    BodyRec* a = own ? RecOf(*own) : nullptr;
    BodyRec* b = other ? RecOf(*other) : nullptr;
    const bool want = a && b && a != b && a->inWorld && b->inWorld;
    if (cj.dirty_ || (j.constraint && (!want || j.a != a || j.b != b))) {
        RemoveJointConstraint(j);
        cj.dirty_ = false;
    }
    if (want && !j.constraint) Connect(j, a, b);
}

// The joint's constraint between bodies `a` (its own) and `b` (the connected one),
// pulling in from where they stand.
void PhysicsWorld::Impl::Connect(JointRec& j, BodyRec* a, BodyRec* b) {
    ConfigurableJoint& cj = *j.comp;
    RigidBody* own = cj.Body();
    RigidBody* other = cj.connected_.get();
    const GameObject& ga = own->gameObject();
    const GameObject& gb = other->gameObject();
    const glm::vec3 anchorWorld = ga.TransformPoint(cj.anchor);
    const glm::vec3 targetWorld =
        cj.autoConfigureConnectedAnchor ? anchorWorld : gb.TransformPoint(cj.connectedAnchor);
    if (cj.autoConfigureConnectedAnchor) cj.connectedAnchor = gb.InverseTransformPoint(anchorWorld);
    btTransform frameA(btQuaternion::getIdentity(), ToBt(cj.anchor - own->centerOfMass));
    btTransform frameB(btQuaternion::getIdentity(), ToBt(cj.connectedAnchor - other->centerOfMass));
    j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *b->body, frameA, frameB, RO_YXZ);
    // The offset to pull in, in this body's axes (the frame the limits act in).
    const glm::vec3 offset = glm::inverse(ga.Rotation()) * (targetWorld - anchorWorld);
    const float eps = 1e-4f;
    cj.limitLow_ = glm::min(offset, glm::vec3(0.0f)) - glm::vec3(eps);
    cj.limitHigh_ = glm::max(offset, glm::vec3(0.0f)) + glm::vec3(eps);
    j.pulling = true;
    const float d2r = 3.14159265f / 180.0f;
    j.constraint->setAngularLowerLimit(btVector3(-cj.pitchLimit * d2r, -cj.yawLimit * d2r, -cj.rollLimit * d2r));
    j.constraint->setAngularUpperLimit(btVector3(cj.pitchLimit * d2r, cj.yawLimit * d2r, cj.rollLimit * d2r));
    j.constraint->setLinearLowerLimit(ToBt(cj.limitLow_));
    j.constraint->setLinearUpperLimit(ToBt(cj.limitHigh_));
    // Limits keep Bullet's stop ERP of 0.2: a limit closing at pullInSpeed then
    // drags the other body along with a lag of dt/0.2 (42 ms at 120 Hz) instead
    // of in one step; measured 6.9 m/s2 peak on a truck free to roll.
    world.addConstraint(j.constraint.get(), !cj.enableCollision);
    j.a = a;
    j.b = b;
    cj.constraint_ = j.constraint.get();
    // Coupling is snapped at the pose level, and so is the motion: this body takes
    // the connected one's velocity at the anchor. A truck backing on at walking pace
    // then feels no jolt from a standing trailer (66 m/s2 in one step otherwise).
    if (cj.matchVelocityOnConnect) {
        const btVector3 at = ToBt(anchorWorld) - b->body->getCenterOfMassPosition();
        a->body->setLinearVelocity(b->body->getVelocityInLocalPoint(at) * a->body->getLinearFactor());
    }
    for (BodyRec* r : {a, b}) {
        if (r->jointRefs++ == 0 && !r->comp->isKinematic) r->body->forceActivationState(DISABLE_DEACTIVATION);
        r->body->activate(true);
    }
}

}  // namespace hh
