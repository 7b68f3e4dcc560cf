#pragma once
// A scene: the root objects of one loaded layout, and finding objects in it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace hh {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();

    const std::string& Name() const { return name_; }
    Engine& GetEngine() const { return engine_; }

    // A new root object, shown. Inside a build batch its components wake when the
    // batch ends.
    GameObject& CreateObject(const std::string& name);
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }

    // Finding. Name and tag lookups see active objects only, like a player would;
    // FindObjectOfType returns the scene's only (first) instance of a component.
    GameObject* Find(const std::string& name) const;
    GameObject* FindIncludingInactive(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& r : roots_)
            if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& r : roots_) r->GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;

private:
    friend class GameObject;
    friend class Engine;

    std::unique_ptr<GameObject> DetachRoot(GameObject& go);
    void AdoptRoot(std::unique_ptr<GameObject> go);

    Engine& engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace hh
