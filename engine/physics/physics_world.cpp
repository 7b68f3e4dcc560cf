// The physics world: Bullet objects behind the components, the per-step sync, the
// pose write-back and the event diff.
//
// Sections: construction · registration · step · events · queries · rendering
// (the records and the inside: physics_world_impl.h; the sync phases: physics_sync.cpp)

#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/check.h"
#include "engine/physics/box_contact_algorithm.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/dynamics_world.h"
#include "engine/physics/rigid_body.h"

namespace hh {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Components still registered (an engine torn down without its objects) forget us.
    for (auto& b : impl_->bodies)
        if (b) {
            b->comp->body_ = nullptr;
            b->comp->world_ = nullptr;
            b->comp->slot_ = -1;
        }
    for (auto& c : impl_->colliders)
        if (c) {
            c->comp->world_ = nullptr;
            c->comp->slot_ = -1;
        }
    for (auto& j : impl_->joints)
        if (j) {
            j->comp->world_ = nullptr;
            j->comp->constraint_ = nullptr;
            j->comp->slot_ = -1;
        }
}

void PhysicsWorld::SetGravity(const glm::vec3& g) { impl_->world.setGravity(ToBt(g)); }
glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(impl_->world.getGravity()); }
void PhysicsWorld::SetSolverIterations(int n) { impl_->world.getSolverInfo().m_numIterations = std::max(1, n); }
btDiscreteDynamicsWorld& PhysicsWorld::Bullet() { return impl_->world; }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    a &= 31;
    b &= 31;
    if (ignore) {
        impl_->layerMasks[a] &= ~(1u << b);
        impl_->layerMasks[b] &= ~(1u << a);
    } else {
        impl_->layerMasks[a] |= 1u << b;
        impl_->layerMasks[b] |= 1u << a;
    }
}

bool PhysicsWorld::IsTrigger(const btCollisionObject* object) {
    return object && object->getUserIndex() == kKindTrigger;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    const ColliderRec* rec = Impl::RecAt(object, childIndex);
    return rec ? rec->comp : nullptr;
}

// ---- registration ---------------------------------------------------------------------

void PhysicsWorld::AddBody(RigidBody& rb) {
    Impl& m = *impl_;
    if (rb.world_) return;
    const int slot = Impl::FreeSlot(m.bodies);
    auto rec = std::make_unique<BodyRec>();
    rec->comp = &rb;
    rec->id = m.nextId++;
    rec->compound = std::make_unique<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass, nullptr, rec->compound.get());
    rec->body = std::make_unique<btRigidBody>(info);
    rec->body->setUserIndex(kKindBody);
    rec->body->setUserPointer(rec.get());
    rec->body->setUserIndex2(int(rec->id));
    rb.slot_ = slot;
    rb.world_ = this;
    rb.body_ = rec->body.get();
    m.bodies[slot] = std::move(rec);
    m.bodiesDirty = true;
    // Colliders under the new body (static until now, or parts of a body above) move in.
    m.MarkSubtreeColliders(rb.gameObject());
}

void PhysicsWorld::RemoveBody(RigidBody& rb) {
    Impl& m = *impl_;
    BodyRec* rec = m.RecOf(rb);
    if (!rec) return;
    m.DropJointsOf(*rec);
    if (rec->inWorld) m.world.removeRigidBody(rec->body.get());
    for (ColliderRec* c : rec->children) {
        if (!c) continue;
        c->owner = nullptr;
        c->childIndex = -1;
    }
    // Triggers riding on this body, and its solid colliders, find their new owner.
    for (auto& c : m.colliders)
        if (c && c->owner == rec) {
            c->owner = nullptr;
            m.RemoveColliderObject(*c);
        }
    m.MarkSubtreeColliders(rb.gameObject());
    const int slot = rb.slot_;
    rb.slot_ = -1;
    rb.world_ = nullptr;
    rb.body_ = nullptr;
    m.bodies[slot].reset();
}

void PhysicsWorld::BodySettingsChanged(RigidBody& rb) {
    if (BodyRec* r = impl_->RecOf(rb)) {
        r->settingsDirty = true;
        impl_->bodiesDirty = true;
    }
}

void PhysicsWorld::AddCollider(Collider& c) {
    Impl& m = *impl_;
    if (c.world_) return;
    const int slot = Impl::FreeSlot(m.colliders);
    auto rec = std::make_unique<ColliderRec>();
    rec->comp = &c;
    rec->id = m.nextId++;
    m.byId[rec->id] = rec.get();
    c.slot_ = slot;
    c.world_ = this;
    m.colliders[slot] = std::move(rec);
    m.collidersDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    Impl& m = *impl_;
    ColliderRec* rec = m.RecOf(c);
    if (!rec) return;
    const uint32_t id = rec->id;
    if (rec->owner) {
        rec->owner->shapeDirty = true;
        m.bodiesDirty = true;
        auto& ch = rec->owner->children;
        // Detach the shape from the compound now: it is freed with the record.
        if (rec->childIndex >= 0) rec->owner->compound->removeChildShape(rec->shape.get());
        // A body wearing this shape directly (its only one) falls back to the compound.
        if (rec->owner->body->getCollisionShape() == rec->shape.get())
            rec->owner->body->setCollisionShape(rec->owner->compound.get());
        ch.erase(std::remove(ch.begin(), ch.end(), rec), ch.end());
        for (size_t i = 0; i < ch.size(); ++i) ch[i]->childIndex = int(i);
    }
    m.RemoveColliderObject(*rec);
    // Keep the record findable while exits are dispatched, then let it go.
    m.ExitPairsOf(id);
    m.byId.erase(id);
    const int slot = c.slot_;
    c.slot_ = -1;
    c.world_ = nullptr;
    m.colliders[slot].reset();
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    if (ColliderRec* r = impl_->RecOf(c)) {
        r->dirty = true;
        impl_->collidersDirty = true;
    }
}

void PhysicsWorld::AddJoint(ConfigurableJoint& j) {
    Impl& m = *impl_;
    if (j.world_) return;
    const int slot = Impl::FreeSlot(m.joints);
    auto rec = std::make_unique<JointRec>();
    rec->comp = &j;
    j.slot_ = slot;
    j.world_ = this;
    j.dirty_ = true;
    m.joints[slot] = std::move(rec);
}

void PhysicsWorld::RemoveJoint(ConfigurableJoint& j) {
    Impl& m = *impl_;
    if (j.slot_ < 0 || j.slot_ >= int(m.joints.size()) || !m.joints[j.slot_]) return;
    m.RemoveJointConstraint(*m.joints[j.slot_]);
    m.joints[j.slot_].reset();
    j.slot_ = -1;
    j.world_ = nullptr;
}

void PhysicsWorld::JointChanged(ConfigurableJoint& j) { j.dirty_ = true; }

// ---- step -----------------------------------------------------------------------------

void PhysicsWorld::FixedStep(Engine& engine, double dt) {
    Impl& m = *impl_;
    m.engine = &engine;
    Sync();
    // Connecting joints close their linear limits towards the locked pose.
    const float pull = float(dt);
    for (auto& jp : m.joints) {
        if (!jp || !jp->constraint || !jp->pulling) continue;
        ConfigurableJoint& cj = *jp->comp;
        const float d = std::max(cj.pullInSpeed, 0.0f) * pull;
        cj.limitLow_ = glm::min(cj.limitLow_ + glm::vec3(d), glm::vec3(0.0f));
        cj.limitHigh_ = glm::max(cj.limitHigh_ - glm::vec3(d), glm::vec3(0.0f));
        jp->pulling = cj.limitLow_ != glm::vec3(0.0f) || cj.limitHigh_ != glm::vec3(0.0f);
        jp->constraint->setLinearLowerLimit(ToBt(cj.limitLow_));
        jp->constraint->setLinearUpperLimit(ToBt(cj.limitHigh_));
    }

    // Index loops: a listener may remove itself (or another) while it runs.
    for (size_t i = 0; i < m.listeners.size(); ++i)
        if (m.listeners[i]) m.listeners[i]->BeforeStep(dt);
    m.world.stepSimulation(btScalar(dt), 0, btScalar(dt));
    for (size_t i = 0; i < m.listeners.size(); ++i)
        if (m.listeners[i]) m.listeners[i]->AfterStep(dt);
    m.listeners.erase(std::remove(m.listeners.begin(), m.listeners.end(), nullptr), m.listeners.end());

    // Write poses back, parents before children: roots (most bodies) at once, the
    // others after them, shallow before deep. A sleeping body keeps its pose: it stops
    // interpolating.
    auto stopInterpolating = [](BodyRec& b) {
        b.prevPos = b.curPos;
        b.prevRot = b.curRot;
    };
    auto writeBack = [&](BodyRec& b) {
        const btTransform& t = b.body->getWorldTransform();
        const glm::quat q = ToGlm(t.getRotation());
        const glm::vec3 p = ToGlm(t.getOrigin()) - q * b.comp->centerOfMass;
        b.comp->gameObject().SetPositionAndRotation(p, q);
        b.prevPos = b.curPos;
        b.prevRot = b.curRot;
        b.curPos = b.writtenPos = p;
        b.curRot = b.writtenRot = q;
        b.written = true;
        if (!b.body->isActive()) stopInterpolating(b);
    };
    m.order.clear();
    for (auto& bp : m.bodies) {
        if (!bp || !bp->inWorld) continue;
        const bool asleep = !bp->body->isActive();
        if (bp->comp->isKinematic || (asleep && bp->written)) {  // nothing moved
            if (asleep) stopInterpolating(*bp);
            continue;
        }
        const GameObject& go = bp->comp->gameObject();
        if (!go.Parent()) {
            writeBack(*bp);
            continue;
        }
        bp->depth = Depth(go);
        m.order.push_back(bp.get());
    }
    if (m.order.size() > 1)
        std::stable_sort(m.order.begin(), m.order.end(),
                         [](const BodyRec* x, const BodyRec* y) { return x->depth < y->depth; });
    for (BodyRec* b : m.order) writeBack(*b);
    // Triggers riding on bodies follow them now, so the rays of this frame find
    // everything in place without a sync of their own (unless something moves again).
    m.RefreshLists();
    for (ColliderRec* c : m.riders) {
        if (!c->inWorld) continue;
        glm::vec3 scale;
        m.PlaceStatic(*c, m.StandaloneTransform(*c, &scale));
    }
    if (!m.kinematicChildren) m.syncedPoseWrites = GameObject::PoseWrites();

    // Events: this step's touching pairs against the last step's.
    m.curPairs.clear();
    const int n = m.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* pm = m.dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = pm->getBody0();
        const btCollisionObject* o1 = pm->getBody1();
        const bool trigger = IsTrigger(o0) || IsTrigger(o1);
        const float limit = trigger ? 0.0f : contactDistance;
        // Between two single colliders (a crate on the ground) the first touching point
        // names the pair for all of them.
        const bool onePair = Impl::OneCollider(o0) && Impl::OneCollider(o1);
        const size_t first = m.curPairs.size();
        for (int k = 0; k < pm->getNumContacts(); ++k) {
            const btManifoldPoint& pt = pm->getContactPoint(k);
            if (pt.getDistance() >= limit) continue;
            const std::optional<PairKey> key = Impl::PairAt(o0, pt.m_index0, o1, pt.m_index1, trigger);
            // The points of one manifold mostly name the same pair: keep the sort short.
            if (key && !(m.curPairs.size() > first && m.curPairs.back() == *key)) m.curPairs.push_back(*key);
            if (onePair) break;
        }
    }
    std::sort(m.curPairs.begin(), m.curPairs.end());
    m.curPairs.erase(std::unique(m.curPairs.begin(), m.curPairs.end()), m.curPairs.end());

    std::vector<PairKey> exits, enters;
    std::set_difference(m.prevPairs.begin(), m.prevPairs.end(), m.curPairs.begin(), m.curPairs.end(),
                        std::back_inserter(exits));
    std::set_difference(m.curPairs.begin(), m.curPairs.end(), m.prevPairs.begin(), m.prevPairs.end(),
                        std::back_inserter(enters));
    std::swap(m.prevPairs, m.curPairs);
    // Handlers may hide, destroy, add or move anything; removals keep prevPairs right.
    for (const PairKey& k : exits)
        if (k.trigger) m.DispatchPair(k, PhysicsEvent::TriggerExit);
    for (const PairKey& k : enters) {
        if (!std::binary_search(m.prevPairs.begin(), m.prevPairs.end(), k)) continue;  // already left
        m.DispatchPair(k, k.trigger ? PhysicsEvent::TriggerEnter : PhysicsEvent::CollisionEnter);
    }
}

void PhysicsWorld::AddStepListener(StepListener& l) {
    if (std::find(impl_->listeners.begin(), impl_->listeners.end(), &l) == impl_->listeners.end())
        impl_->listeners.push_back(&l);
}

void PhysicsWorld::RemoveStepListener(StepListener& l) {
    std::replace(impl_->listeners.begin(), impl_->listeners.end(), &l, static_cast<StepListener*>(nullptr));
}

std::vector<ConfigurableJoint*> PhysicsWorld::JointsConnectedTo(const RigidBody& body) const {
    std::vector<ConfigurableJoint*> out;
    for (auto& j : impl_->joints)
        if (j && j->comp->ConnectedBody() == &body) out.push_back(j->comp);
    return out;
}

// ---- queries --------------------------------------------------------------------------

namespace {

struct MaskedRayCallback : btCollisionWorld::ClosestRayResultCallback {
    uint32_t mask;
    bool hitTriggers;
    int childIndex = -1;

    MaskedRayCallback(const btVector3& from, const btVector3& to, uint32_t layerMask, bool triggers)
        : ClosestRayResultCallback(from, to), mask(layerMask), hitTriggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(uint32_t(proxy->m_collisionFilterGroup) & mask)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!hitTriggers && PhysicsWorld::IsTrigger(o)) return false;
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        childIndex = (r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1)
                         ? r.m_localShapeInfo->m_triangleIndex
                         : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, uint32_t layerMask, bool hitTriggers) const {
    const float len = glm::length(direction);
    if (len <= 0.0f || maxDistance <= 0.0f) return false;
    const glm::vec3 dir = direction / len;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    MaskedRayCallback cb(from, to, layerMask, hitTriggers);
    // Bodies, triggers and static objects may have moved since the last step: synced
    // once a frame, and again whenever an object was moved, re-parented or added
    // since (the physics step's own write-back counts as a move, so the first ray after
    // a step sees triggers riding on bodies where the bodies now are).
    const Impl& m = *impl_;
    if (!m.engine || m.collidersDirty || m.bodiesDirty || m.syncedPoseWrites != GameObject::PoseWrites() ||
        m.syncedFrame != m.engine->clock.frameCount)
        const_cast<PhysicsWorld*>(this)->Sync();
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hit.point = ToGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.collider = ColliderOf(cb.m_collisionObject, cb.childIndex);
    hit.gameObject = hit.collider ? &hit.collider->gameObject() : nullptr;
    hit.rigidBody = nullptr;
    if (hit.collider)
        if (ColliderRec* r = impl_->RecOf(*hit.collider); r && r->owner) hit.rigidBody = r->owner->comp;
    return true;
}

namespace {

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    uint32_t mask;
    std::vector<std::pair<const btCollisionObject*, int>> hits;

    OverlapCallback(const btCollisionObject* p, uint32_t layerMask) : probe(p), mask(layerMask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(uint32_t(proxy->m_collisionFilterGroup) & mask)) return false;
        return !PhysicsWorld::IsTrigger(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        if (cp.getDistance() >= 0.0f) return 0.0f;
        const bool probeIsA = a->getCollisionObject() == probe;
        const btCollisionObject* other = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
        const int child = probeIsA ? indexB : indexA;
        const bool compound = other->getCollisionShape() && other->getCollisionShape()->isCompound();
        hits.push_back({other, compound ? child : -1});
        return 0.0f;
    }
};

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                                                const glm::quat& rotation, uint32_t layerMask) const {
    const Impl& m = *impl_;
    if (!m.engine || m.collidersDirty || m.bodiesDirty || m.syncedPoseWrites != GameObject::PoseWrites() ||
        m.syncedFrame != m.engine->clock.frameCount)
        const_cast<PhysicsWorld*>(this)->Sync();
    btBoxShape box(ToBt(glm::max(halfExtents, glm::vec3(1e-3f))));
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBt(centre)));
    OverlapCallback cb(&probe, layerMask);
    impl_->world.contactTest(&probe, cb);
    std::vector<Collider*> out;
    for (const auto& [object, child] : cb.hits)
        if (Collider* c = ColliderOf(object, child); c && std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
    return out;
}

// ---- rendering ------------------------------------------------------------------------

glm::mat4 PhysicsWorld::InterpolatedWorldMatrix(const GameObject& go) const {
    const glm::mat4 world = go.WorldMatrix();
    for (const GameObject* o = &go; o; o = o->Parent()) {
        for (auto& comp : o->Components()) {
            auto* rb = dynamic_cast<RigidBody*>(comp.get());
            if (!rb || rb->world_ != this) continue;
            const BodyRec* b = impl_->RecOf(*rb);
            if (!b || rb->isKinematic || !b->written) return world;
            // A body at rest is drawn exactly where it is: blending two equal poses
            // through an inverse would add float noise that changes with the frame's
            // interpolation, and a still picture would never count as still.
            if (b->prevPos == b->curPos && b->prevRot == b->curRot) return world;
            const float t = impl_->engine ? float(impl_->engine->clock.interpolation) : 1.0f;
            const glm::vec3 p = glm::mix(b->prevPos, b->curPos, t);
            const glm::quat q = glm::slerp(b->prevRot, b->curRot, t);
            const glm::mat4 shown = glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(q);
            const glm::mat4 current = glm::translate(glm::mat4(1.0f), b->curPos) * glm::mat4_cast(b->curRot);
            return shown * glm::inverse(current) * world;
        }
    }
    return world;
}

}  // namespace hh
