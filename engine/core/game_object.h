#pragma once
// A scene object: a name, a tag, a transform, shown/hidden state, components and
// children. An object owns its components and its children; a scene owns its root
// objects.
//
// Sections: transform · hierarchy · activity · components

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"

namespace hh {

class Component;
class Scene;
class Engine;

class GameObject : public Object {
public:
    std::string name;
    std::string tag;
    int layer = 0;  // 0..31; physics masks and ray casts filter on it

    explicit GameObject(std::string objectName = "GameObject");
    ~GameObject() override;

    // ---- transform ---------------------------------------------------------------
    // Local values are relative to the parent; world values are computed on demand.
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::mat4 LocalMatrix() const;
    glm::mat4 WorldMatrix() const;
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    void SetPositionAndRotation(const glm::vec3& world, const glm::quat& worldRot);
    // Counts the calls of SetPosition, SetRotation and SetParent across all objects, so
    // a system can tell cheaply that nothing was moved through them since it last
    // looked. (Writes straight into localPosition / localRotation do not count.)
    static uint64_t PoseWrites() { return poseWrites_; }
    // Counts the moves of objects within or between scenes (SetParent, roots leaving or
    // joining a scene), so a cache of where things stand in the hierarchy knows when to
    // look again. Making and destroying objects does not count.
    static uint64_t HierarchyMoves() { return hierarchyMoves_; }
    glm::vec3 Forward() const;  // +z of the object in world space
    glm::vec3 Right() const;    // +x
    glm::vec3 Up() const;       // +y
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    // ---- hierarchy ---------------------------------------------------------------
    GameObject* Parent() const { return parent_; }
    GameObject& Root();
    // Moves this object under `parent` (nullptr: a root of its scene). With keepWorld
    // the world position and rotation stay as they were.
    void SetParent(GameObject* parent, bool keepWorld = true);
    size_t ChildCount() const { return children_.size(); }
    GameObject* Child(size_t index) const;
    GameObject* FindChild(const std::string& childName) const;  // direct children only
    int SiblingIndex() const;
    GameObject& CreateChild(const std::string& childName);
    Scene* GetScene() const { return scene_; }
    Engine& GetEngine() const;

    // ---- activity ----------------------------------------------------------------
    void SetActive(bool active);
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    bool IsDestroyRequested() const { return destroyRequested_; }

    // ---- components --------------------------------------------------------------
    // Creates a component. `init` runs before Awake and is where a layout sets fields.
    // Inside a scene or template build, Awake and OnEnable wait until the whole
    // hierarchy is built.
    template <class T, class Init>
    T& AddComponent(Init&& init) {
        auto owned = std::make_unique<T>();
        T& c = *owned;
        AttachComponent(std::move(owned));
        init(c);
        ComponentAdded(c);
        return c;
    }
    template <class T>
    T& AddComponent() {
        return AddComponent<T>([](T&) {});
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }

private:
    static uint64_t poseWrites_;
    static uint64_t hierarchyMoves_;
    friend class Scene;
    friend class Engine;
    friend class Component;

    void AttachComponent(std::unique_ptr<Component> c);
    void ComponentAdded(Component& c);
    void RefreshActivity(bool parentActive);
    void SetSceneRecursive(Scene* s);

    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    bool dontDestroyOnLoad_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace hh
