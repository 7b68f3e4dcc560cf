#pragma once
// The physics world's inside, shared by its files (physics_world.cpp: construction,
// registration, the step and its events, queries; physics_sync.cpp: the sync phases).
// Not for use outside engine/physics.

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_contact_algorithm.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/dynamics_world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace hh {
namespace physics_detail {

// What a Bullet collision object stands for (its user index).
enum Kind : int { kKindNone = 0, kKindBody = 1, kKindStatic = 2, kKindTrigger = 3 };

// What an event tells the components it goes to.
enum class PhysicsEvent { TriggerEnter, TriggerExit, CollisionEnter };

// Teleport detection: a pose further than this from the one physics wrote was set by
// game code. Above float noise of re-deriving a child's world pose at a few km.
inline constexpr float kTeleportDistance = 1e-3f;
inline constexpr float kTeleportDot = 1.0f - 1e-6f;
// A kinematic body moving further than this in one step jumped rather than moved: it
// gets no velocity from the jump.
inline constexpr float kKinematicJump = 1.0f;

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

inline int Depth(const GameObject& go) {
    int d = 0;
    for (const GameObject* p = go.Parent(); p; p = p->Parent()) ++d;
    return d;
}

// An object's local position, rotation and scale as ten floats.
inline constexpr size_t kLocalValues = 10;
inline std::array<float, kLocalValues> LocalValues(const GameObject& o) {
    return {o.localPosition.x, o.localPosition.y, o.localPosition.z, o.localRotation.w, o.localRotation.x,
            o.localRotation.y, o.localRotation.z, o.localScale.x,    o.localScale.y,    o.localScale.z};
}

// The local values of an object and its ancestors, to notice any move cheaply.
inline void PoseChain(const GameObject& go, std::vector<const GameObject*>& chain, std::vector<float>& values) {
    chain.clear();
    values.clear();
    for (const GameObject* o = &go; o; o = o->Parent()) {
        chain.push_back(o);
        const auto v = LocalValues(*o);
        values.insert(values.end(), v.begin(), v.end());
    }
}

inline bool PoseChainChanged(const GameObject& go, const std::vector<const GameObject*>& chain,
                      const std::vector<float>& values) {
    size_t i = 0, j = 0;
    for (const GameObject* o = &go; o; o = o->Parent(), ++i) {
        if (i >= chain.size() || chain[i] != o) return true;
        for (float f : LocalValues(*o))
            if (values[j++] != f) return true;
    }
    return i != chain.size();
}

inline glm::vec3 LossyScale(const glm::mat4& m) {
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// Rotation and translation of a matrix that may carry scale.
inline btTransform RigidPart(const glm::mat4& m) {
    const glm::vec3 s = LossyScale(m);
    const glm::mat3 r{glm::vec3(m[0]) / (s.x > 0 ? s.x : 1.0f), glm::vec3(m[1]) / (s.y > 0 ? s.y : 1.0f),
                      glm::vec3(m[2]) / (s.z > 0 ? s.z : 1.0f)};
    return btTransform(ToBt(glm::normalize(glm::quat_cast(r))), ToBt(glm::vec3(m[3])));
}

}  // namespace physics_detail

using namespace physics_detail;

// ---- the world's inside -------------------------------------------------------------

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

}  // namespace hh
