/*
 * Keeps the root objects of a scene and searches the trees below them. Lookups take the roots in
 * order and go depth first, a parent before its children, so with duplicate names the earliest in
 * that order wins. A root passes between scenes as a unique_ptr, out through DetachRoot and in
 * through AdoptRoot.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace hh {

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

// Destroys the objects while the scene is still whole, since they point back to it.
Scene::~Scene() { roots_.clear(); }

GameObject& Scene::CreateObject(const std::string& name) {
    auto go = std::make_unique<GameObject>(name);
    GameObject& ref = *go;
    go->scene_ = this;
    roots_.push_back(std::move(go));
    // A root has no parent to hide it, so the parent counts as active.
    ref.RefreshActivity(true);
    return ref;
}

namespace {
GameObject* FindIn(const GameObject& go, const std::string& name, bool includeInactive) {
    // An inactive object hides its whole subtree from the search.
    if (!includeInactive && !go.ActiveInHierarchy()) return nullptr;
    // An object awaiting destruction is passed over, but its children are still searched.
    if (go.name == name && !go.IsDestroyRequested()) return const_cast<GameObject*>(&go);
    for (auto& c : go.Children())
        if (auto* f = FindIn(*c, name, includeInactive)) return f;
    return nullptr;
}
void ForEach(GameObject& go, const std::function<void(GameObject&)>& fn) {
    fn(go);
    for (size_t i = 0; i < go.ChildCount(); ++i) ForEach(*go.Child(i), fn);
}
}  // namespace

GameObject* Scene::Find(const std::string& name) const {
    for (auto& r : roots_)
        if (auto* f = FindIn(*r, name, false)) return f;
    return nullptr;
}

GameObject* Scene::FindIncludingInactive(const std::string& name) const {
    for (auto& r : roots_)
        if (auto* f = FindIn(*r, name, true)) return f;
    return nullptr;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& go) {
        // The walk cannot stop early, so `!found` keeps the first match.
        if (!found && go.ActiveInHierarchy() && go.tag == tag && !go.IsDestroyRequested()) found = &go;
    });
    return found;
}

std::vector<GameObject*> Scene::FindAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    ForEachObject([&](GameObject& go) {
        if (go.ActiveInHierarchy() && go.tag == tag && !go.IsDestroyRequested()) out.push_back(&go);
    });
    return out;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    // Indexing stays valid when `fn` creates roots; those are visited too.
    for (size_t i = 0; i < roots_.size(); ++i) ForEach(*roots_[i], fn);
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject& go) {
    ++GameObject::hierarchyMoves_;
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == &go; });
    // `go` must be a root of this scene. Ownership moves out first, or the erase would destroy the
    // object.
    std::unique_ptr<GameObject> out = std::move(*it);
    roots_.erase(it);
    return out;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> go) {
    ++GameObject::hierarchyMoves_;
    go->SetSceneRecursive(this);
    roots_.push_back(std::move(go));
}

}  // namespace hh
