// The physics world: Bullet objects behind the components, the per-step sync, the
// pose write-back and the event diff.
//
// Sections: records · broadphase filter · construction · registration · sync ·
// joints · step · events · queries · rendering

#include "engine/physics/physics_world.h"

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

namespace {

// What a Bullet collision object stands for (its user index).
enum Kind : int { kKindNone = 0, kKindBody = 1, kKindStatic = 2, kKindTrigger = 3 };

// What an event tells the components it goes to.
enum class PhysicsEvent { TriggerEnter, TriggerExit, CollisionEnter };

// Teleport detection: a pose further than this from the one physics wrote was set by
// game code. Above float noise of re-deriving a child's world pose at a few km.
constexpr float kTeleportDistance = 1e-3f;
constexpr float kTeleportDot = 1.0f - 1e-6f;
// A kinematic body moving further than this in one step jumped rather than moved: it
// gets no velocity from the jump.
constexpr float kKinematicJump = 1.0f;

}  // namespace

// ---- records -------------------------------------------------------------------------

struct BodyRec;

struct ColliderRec {
    Collider* comp = nullptr;
    uint32_t id = 0;
    BodyRec* owner = nullptr;       // the rigid body it is part of, or null (static)
    int childIndex = -1;            // in the owner's compound
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static solid colliders and triggers
    // A static set of shapes (a box set's compound) enters as one object per part: the
    // broadphase then pairs a body with the few parts near it, where one compound
    // object would make Bullet walk every part for each body over it on every step.
    std::vector<std::unique_ptr<btCollisionObject>> parts;
    bool dirty = true;
    bool inWorld = false;
    // Static objects are re-placed only when their object (or an ancestor) moved.
    std::vector<const GameObject*> chain;
    std::vector<float> chainValues;
};

struct BodyRec {
    RigidBody* comp = nullptr;
    uint32_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRec*> children;  // compound child index -> collider
    bool shapeDirty = true;
    bool settingsDirty = true;
    bool inWorld = false;
    bool written = false;
    glm::vec3 writtenPos{0.0f};
    glm::quat writtenRot{1, 0, 0, 0};
    glm::vec3 prevPos{0.0f}, curPos{0.0f};
    glm::quat prevRot{1, 0, 0, 0}, curRot{1, 0, 0, 0};
    int jointRefs = 0;  // joints holding this body awake
    int depth = 0;
    std::vector<const GameObject*> chain;  // kinematic: the pose last followed
    std::vector<float> chainValues;
};

struct JointRec {
    ConfigurableJoint* comp = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    bool pulling = false;
};

struct PairKey {
    uint32_t a, b;  // collider ids, a < b
    bool trigger;
    bool operator<(const PairKey& o) const {
        if (a != o.a) return a < o.a;
        if (b != o.b) return b < o.b;
        return trigger < o.trigger;
    }
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b && trigger == o.trigger; }
};

// ---- broadphase filter -----------------------------------------------------------------

namespace {

struct OverlapFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        const int k0 = o0->getUserIndex(), k1 = o1->getUserIndex();
        if (k0 == kKindNone || k1 == kKindNone) return true;  // objects made by the kit
        const bool moving0 = k0 == kKindBody || (k0 == kKindTrigger && o0->getUserIndex2() >= 0);
        const bool moving1 = k1 == kKindBody || (k1 == kKindTrigger && o1->getUserIndex2() >= 0);
        if (!moving0 && !moving1) return false;
        if (k0 == kKindTrigger && k1 == kKindTrigger) return false;
        // A trigger riding on a body never reports that body.
        if (k0 == kKindTrigger && k1 == kKindBody && o0->getUserIndex2() == o1->getUserIndex2()) return false;
        if (k1 == kKindTrigger && k0 == kKindBody && o1->getUserIndex2() == o0->getUserIndex2()) return false;
        // Kinematic against static or kinematic: nothing to solve and nothing to report.
        if (k0 == kKindBody && k1 != kKindTrigger && o0->isKinematicObject() &&
            (k1 == kKindStatic || o1->isKinematicObject()))
            return false;
        if (k1 == kKindBody && k0 != kKindTrigger && o1->isKinematicObject() &&
            (k0 == kKindStatic || o0->isKinematicObject()))
            return false;
        return true;
    }
};

int Depth(const GameObject& go) {
    int d = 0;
    for (const GameObject* p = go.Parent(); p; p = p->Parent()) ++d;
    return d;
}

// An object's local position, rotation and scale as ten floats.
constexpr size_t kLocalValues = 10;
std::array<float, kLocalValues> LocalValues(const GameObject& o) {
    return {o.localPosition.x, o.localPosition.y, o.localPosition.z, o.localRotation.w, o.localRotation.x,
            o.localRotation.y, o.localRotation.z, o.localScale.x,    o.localScale.y,    o.localScale.z};
}

// The local values of an object and its ancestors, to notice any move cheaply.
void PoseChain(const GameObject& go, std::vector<const GameObject*>& chain, std::vector<float>& values) {
    chain.clear();
    values.clear();
    for (const GameObject* o = &go; o; o = o->Parent()) {
        chain.push_back(o);
        const auto v = LocalValues(*o);
        values.insert(values.end(), v.begin(), v.end());
    }
}

bool PoseChainChanged(const GameObject& go, const std::vector<const GameObject*>& chain,
                      const std::vector<float>& values) {
    size_t i = 0, j = 0;
    for (const GameObject* o = &go; o; o = o->Parent(), ++i) {
        if (i >= chain.size() || chain[i] != o) return true;
        for (float f : LocalValues(*o))
            if (values[j++] != f) return true;
    }
    return i != chain.size();
}

glm::vec3 LossyScale(const glm::mat4& m) {
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// Rotation and translation of a matrix that may carry scale.
btTransform RigidPart(const glm::mat4& m) {
    const glm::vec3 s = LossyScale(m);
    const glm::mat3 r{glm::vec3(m[0]) / (s.x > 0 ? s.x : 1.0f), glm::vec3(m[1]) / (s.y > 0 ? s.y : 1.0f),
                      glm::vec3(m[2]) / (s.z > 0 ? s.z : 1.0f)};
    return btTransform(ToBt(glm::normalize(glm::quat_cast(r))), ToBt(glm::vec3(m[3])));
}

}  // namespace

// ---- construction -------------------------------------------------------------------

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    BoxContactAlgorithm::CreateFunc boxContacts;  // boxes standing on static boxes
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};  // exact rays, no pose guesses
    OverlapFilter filter;
    uint32_t layerMasks[32];

    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<std::unique_ptr<JointRec>> joints;
    std::unordered_map<uint32_t, ColliderRec*> byId;
    uint32_t nextId = 1;
    bool collidersDirty = false;
    bool bodiesDirty = false;
    // What the last Sync saw: the count of pose writes and the frame. A ray finds
    // Bullet up to date when neither changed (and nothing was added): it casts without
    // walking every body.
    uint64_t syncedPoseWrites = ~uint64_t{0};
    uint64_t syncedFrame = ~uint64_t{0};
    bool kinematicChildren = false;  // a kinematic body under a parent (the last Sync saw one)
    // Colliders with Bullet objects of their own (static ones, triggers), checked for
    // moves every sync, and those of them riding on bodies, placed after every step:
    // listed again whenever a collider's objects or owner change.
    std::vector<ColliderRec*> placed, riders;
    bool listsStale = true;

    std::vector<StepListener*> listeners;
    std::vector<PairKey> prevPairs, curPairs;
    std::vector<BodyRec*> order;  // write-back order, scratch
    Engine* engine = nullptr;
    bool dispatching = false;

    Impl() {
        for (auto& m : layerMasks) m = PhysicsWorld::kAllLayers;
        BoxContactAlgorithm::Register(dispatcher, boxContacts);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = 10;
        // A solve stops early once no impulse changes by more than 0.01 N s in an
        // iteration (the threshold is that squared): resting props need fewer than ten
        // (measured: a fifth off a step with 50 awake crates); the rig's parking, towing
        // and hitching checks hold with it.
        world.getSolverInfo().m_leastSquaresResidualThreshold = 1e-4f;
        // Static objects are re-placed by hand when they move (PoseChainChanged).
        world.setForceUpdateAllAabbs(false);
        // No body's broadphase box is swept to its predicted pose: contacts are found
        // at the poses bodies stand in (no body uses continuous collision), and the
        // world does not predict the poses (DynamicsWorld).
        world.getDispatchInfo().m_useContinuous = false;
    }

    ~Impl() {
        for (auto& j : joints)
            if (j && j->constraint) world.removeConstraint(j->constraint.get());
        for (auto& c : colliders)
            if (c) RemoveColliderObject(*c);
        for (auto& b : bodies)
            if (b && b->inWorld) world.removeRigidBody(b->body.get());
    }

    BodyRec* RecOf(const RigidBody& b) const {
        return b.slot_ >= 0 && b.slot_ < int(bodies.size()) ? bodies[b.slot_].get() : nullptr;
    }
    ColliderRec* RecOf(const Collider& c) const {
        return c.slot_ >= 0 && c.slot_ < int(colliders.size()) ? colliders[c.slot_].get() : nullptr;
    }

    // The record of the collider behind a Bullet object and compound child index.
    static ColliderRec* RecAt(const btCollisionObject* object, int childIndex) {
        if (!object) return nullptr;
        const int kind = object->getUserIndex();
        if (kind == kKindStatic || kind == kKindTrigger) return static_cast<ColliderRec*>(object->getUserPointer());
        if (kind != kKindBody) return nullptr;
        auto* rec = static_cast<BodyRec*>(object->getUserPointer());
        if (!rec || rec->children.empty()) return nullptr;
        return childIndex >= 0 && childIndex < int(rec->children.size()) ? rec->children[childIndex]
                                                                           : rec->children[0];
    }

    // The colliders a contact point joins, or nothing for a point that makes no event.
    static std::optional<PairKey> PairAt(const btCollisionObject* o0, int index0, const btCollisionObject* o1,
                                         int index1, bool trigger) {
        const ColliderRec* r0 = RecAt(o0, index0);
        const ColliderRec* r1 = RecAt(o1, index1);
        if (!r0 || !r1 || r0 == r1) return std::nullopt;
        // A trigger riding on a body is never inside that body.
        if (trigger && r0->owner && r0->owner == r1->owner) return std::nullopt;
        return PairKey{std::min(r0->id, r1->id), std::max(r0->id, r1->id), trigger};
    }

    // True when every contact point on `object` belongs to the same collider (all but a
    // body of several colliders).
    static bool OneCollider(const btCollisionObject* object) {
        if (object->getUserIndex() != kKindBody) return true;
        const auto* rec = static_cast<const BodyRec*>(object->getUserPointer());
        return !rec || rec->children.size() <= 1;
    }

    template <class T>
    static int FreeSlot(std::vector<std::unique_ptr<T>>& v) {
        for (size_t i = 0; i < v.size(); ++i)
            if (!v[i]) return int(i);
        v.emplace_back();
        return int(v.size() - 1);
    }

    int FilterGroup(int layer) const { return int(1u << (layer & 31)); }
    int FilterMask(int layer) const { return int(layerMasks[layer & 31]); }

    void MarkSubtreeColliders(GameObject& root) {
        std::vector<Collider*> found;
        root.GetComponentsInChildren<Collider>(found, true);
        for (Collider* c : found)
            if (ColliderRec* r = RecOf(*c)) {
                r->dirty = true;
                collidersDirty = true;
            }
    }

    BodyRec* ResolveOwner(const Collider& c) const {
        const RigidBody* rb = c.AttachedRigidBody();
        return rb ? RecOf(*rb) : nullptr;
    }

    // Pose of a collider's shape relative to its body's centre of mass. The body itself
    // is rigid: every scale (the body object's too) goes into the shape.
    btTransform ChildTransform(const ColliderRec& c, glm::vec3* scale) const {
        const GameObject& bodyObj = c.owner->comp->gameObject();
        const glm::mat4 world = c.comp->gameObject().WorldMatrix();
        *scale = LossyScale(world);
        btTransform t = RigidPart(bodyObj.WorldMatrix()).inverse() * RigidPart(world);
        t.setOrigin(t.getOrigin() + t.getBasis() * ToBt(c.comp->center * *scale));
        t.setOrigin(t.getOrigin() - ToBt(c.owner->comp->centerOfMass));
        return t;
    }

    btTransform StandaloneTransform(const ColliderRec& c, glm::vec3* scale) const {
        const glm::mat4 w = c.comp->gameObject().WorldMatrix();
        *scale = LossyScale(w);
        btTransform t = RigidPart(w);
        t.setOrigin(t.getOrigin() + t.getBasis() * ToBt(c.comp->center * *scale));
        return t;
    }

    btTransform BodyTransformFromObject(const BodyRec& b) const {
        const GameObject& go = b.comp->gameObject();
        const glm::quat q = go.Rotation();
        const glm::vec3 p = go.Position() + q * b.comp->centerOfMass;
        return btTransform(ToBt(q), ToBt(p));
    }

    void RefreshLists() {
        if (!listsStale) return;
        listsStale = false;
        placed.clear();
        riders.clear();
        for (auto& cp : colliders) {
            if (!cp || (!cp->object && cp->parts.empty())) continue;
            placed.push_back(cp.get());
            if (cp->object && cp->owner) riders.push_back(cp.get());
        }
    }

    void RemoveColliderObject(ColliderRec& c) {
        listsStale = true;
        if (c.inWorld) {
            if (c.object) world.removeCollisionObject(c.object.get());
            for (auto& p : c.parts) world.removeCollisionObject(p.get());
        }
        c.inWorld = false;
        c.object.reset();
        c.parts.clear();
    }

    // Puts a collider's object (or its parts) at `pose`.
    void PlaceStatic(ColliderRec& c, const btTransform& pose) {
        auto place = [&](btCollisionObject& o, const btTransform& t) {
            o.setWorldTransform(t);
            o.setInterpolationWorldTransform(t);
            if (c.inWorld) world.updateSingleAabb(&o);
        };
        if (c.object) place(*c.object, pose);
        if (c.parts.empty()) return;
        const auto* set = static_cast<const btCompoundShape*>(c.shape.get());
        for (size_t i = 0; i < c.parts.size(); ++i) place(*c.parts[i], pose * set->getChildTransform(int(i)));
    }

    void RemoveJointConstraint(JointRec& j) {
        if (!j.constraint) return;
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
        for (BodyRec* b : {j.a, j.b}) {
            if (!b) continue;
            if (--b->jointRefs == 0 && b->body && !b->comp->neverSleep && !b->comp->isKinematic)
                b->body->forceActivationState(ACTIVE_TAG);
            if (b->body) b->body->activate(true);
        }
        j.a = j.b = nullptr;
        j.comp->constraint_ = nullptr;
    }

    void DropJointsOf(BodyRec& b) {
        for (auto& j : joints)
            if (j && j->constraint && (j->a == &b || j->b == &b)) {
                RemoveJointConstraint(*j);
                j->comp->dirty_ = true;
            }
    }

    // ---- events ---------------------------------------------------------------------
    // Sends one event to the components of `self`'s object and of its body's object.
    void Dispatch(ColliderRec& self, GameObject& other, PhysicsEvent kind) {
        std::vector<Handle<Component>> targets;
        GameObject& own = self.comp->gameObject();
        for (auto& c : own.Components()) targets.emplace_back(c.get());
        if (self.owner) {
            GameObject& bodyObj = self.owner->comp->gameObject();
            if (&bodyObj != &own)
                for (auto& c : bodyObj.Components()) targets.emplace_back(c.get());
        }
        Handle<GameObject> otherH(other);
        for (auto& h : targets) {
            Component* c = h.get();
            if (!c || !c->IsActiveAndEnabled() || !otherH) continue;
            switch (kind) {
                case PhysicsEvent::TriggerEnter: c->OnTriggerEnter(other); break;
                case PhysicsEvent::TriggerExit: c->OnTriggerExit(other); break;
                case PhysicsEvent::CollisionEnter: c->OnCollisionEnter(other); break;
            }
        }
    }

    void DispatchPair(const PairKey& k, PhysicsEvent kind) {
        auto ia = byId.find(k.a), ib = byId.find(k.b);
        if (ia == byId.end() || ib == byId.end()) return;
        ColliderRec* a = ia->second;
        ColliderRec* b = ib->second;
        Handle<GameObject> ga(a->comp->gameObject()), gb(b->comp->gameObject());
        Dispatch(*a, *gb, kind);
        // The first handler may have hidden or destroyed either side.
        ib = byId.find(k.b);
        ia = byId.find(k.a);
        if (ia == byId.end() || ib == byId.end() || !ga || !gb) return;
        Dispatch(*ib->second, *ga, kind);
    }

    // A collider leaves the world: every trigger it was in (or that it was) reports
    // the exit now, while both objects still exist.
    void ExitPairsOf(uint32_t id) {
        std::vector<PairKey> gone;
        for (auto& p : prevPairs)
            if (p.a == id || p.b == id) gone.push_back(p);
        if (gone.empty()) return;
        prevPairs.erase(std::remove_if(prevPairs.begin(), prevPairs.end(),
                                       [&](const PairKey& p) { return p.a == id || p.b == id; }),
                        prevPairs.end());
        for (auto& p : gone)
            if (p.trigger) DispatchPair(p, PhysicsEvent::TriggerExit);
    }
    // ---- sync phases (PhysicsWorld::Sync) ---------------------------------------------
    void SyncColliders();
    void BuildCollider(ColliderRec& c);
    void SyncBodies();
    void RebuildBody(BodyRec& b);
    void BuildBodyShape(BodyRec& b);
    void ApplyBodySettings(BodyRec& b);
    void SyncPoses();
    void FollowObject(BodyRec& b);
    void TakeTeleport(BodyRec& b);
    void SyncJoints();
    void SyncJoint(JointRec& j);
    void Connect(JointRec& j, BodyRec* a, BodyRec* b);
};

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
