/*
 * Implements a tree of objects in which a parent owns its children and a scene owns the roots,
 * with each pose stored relative to the parent. World poses are computed on demand by walking up
 * the parents, and the world setters convert back to local values. Changes of parent or active
 * flag end in RefreshActivity, which carries the cached activeInHierarchy_ down the subtree and
 * reports each change to the engine, so that components are woken or disabled.
 */
#include "engine/core/game_object.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace hh {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() {
    // Children and components go first, while their parent is still whole.
    children_.clear();
    components_.clear();
}

// ---- transform -------------------------------------------------------------------

glm::mat4 GameObject::LocalMatrix() const {
    // Translation times rotation times scale: a point is scaled first, then rotated, then moved.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 GameObject::WorldMatrix() const {
    return parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 GameObject::Position() const {
    return parent_ ? glm::vec3(parent_->WorldMatrix() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

glm::quat GameObject::Rotation() const {
    // Combines rotations only, so parent scale plays no part; normalizing keeps rounding errors
    // from building up along the chain.
    return parent_ ? glm::normalize(parent_->Rotation() * localRotation) : localRotation;
}

uint64_t GameObject::poseWrites_ = 0;
uint64_t GameObject::hierarchyMoves_ = 0;

void GameObject::SetPosition(const glm::vec3& world) {
    ++poseWrites_;
    // Under an unrotated parent at (10,0,0) with scale 2, world (14,0,0) is stored as local
    // (2,0,0).
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

void GameObject::SetRotation(const glm::quat& world) {
    ++poseWrites_;
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * world) : world;
}

void GameObject::SetPositionAndRotation(const glm::vec3& world, const glm::quat& worldRot) {
    SetPosition(world);
    SetRotation(worldRot);
}

glm::vec3 GameObject::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 GameObject::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 GameObject::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

glm::vec3 GameObject::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}

// Needs an invertible world matrix, so no scale axis may be zero here or in an ancestor.
glm::vec3 GameObject::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.0f));
}

// ---- hierarchy -------------------------------------------------------------------

GameObject& GameObject::Root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

GameObject* GameObject::Child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (auto& c : children_)
        if (c->name == childName) return c.get();
    return nullptr;
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

GameObject& GameObject::CreateChild(const std::string& childName) {
    auto child = std::make_unique<GameObject>(childName);
    GameObject& ref = *child;
    child->parent_ = this;
    child->scene_ = scene_;
    children_.push_back(std::move(child));
    // Runs once the child is linked, so the engine finds its parent and scene already set.
    ref.RefreshActivity(activeInHierarchy_);
    return ref;
}

Engine& GameObject::GetEngine() const { return scene_->GetEngine(); }

void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->SetSceneRecursive(s);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    ++poseWrites_;
    ++hierarchyMoves_;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle

    // Both must be read before parent_ changes, because the getters work through it.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();

    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == this; });
        // Ownership is taken out before the erase, which would otherwise destroy this object.
        self = std::move(*it);
        sib.erase(it);
    } else {
        self = scene_->DetachRoot(*this);
    }

    parent_ = parent;
    if (parent) {
        // The whole subtree takes the new parent's scene; an object that becomes a root stays in
        // its current one.
        SetSceneRecursive(parent->scene_);
        parent->children_.push_back(std::move(self));
    } else {
        scene_->AdoptRoot(std::move(self));
    }
    // Scale is not compensated: an object of scale 1 moved under a parent of scale 2 doubles in
    // world size.
    if (keepWorld) SetPositionAndRotation(worldPos, worldRot);
    // Comes last, so components woken by the move see the final pose and parent. A root counts as
    // having an active parent.
    RefreshActivity(parent_ ? parent_->activeInHierarchy_ : true);
}

// ---- activity --------------------------------------------------------------------

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivity(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActivity(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Descendants depend on this object only through this value, so when it is unchanged the
    // subtree needs no visit.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Parents first on the way up, children first on the way down: a hidden child
    // never sees its parent as active, and components are told in hierarchy order.
    if (now) {
        if (scene_) scene_->GetEngine().ActivityChanged(*this);
        // By index, because a component woken along the way may add children and reallocate the
        // vector.
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActivity(true);
    } else {
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActivity(false);
        if (scene_) scene_->GetEngine().ActivityChanged(*this);
    }
}

// ---- components ------------------------------------------------------------------

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->owner_ = this;
    components_.push_back(std::move(c));
}

void GameObject::ComponentAdded(Component& c) {
    // An object without a scene has no engine to tell, so its component is not queued for waking
    // or Start here.
    if (scene_) scene_->GetEngine().ComponentAdded(c);
}

}  // namespace hh
