#pragma once
// Base class of every behaviour. Public fields of a subclass are its settings; the
// engine calls the handlers below at the moments the frame loop defines:
//
//   Awake        once, when its object is first active in the hierarchy
//   OnEnable     every time it becomes active and enabled ("when shown")
//   Start        once, just before its first frame
//   FixedUpdate  every physics step, before the physics world steps
//   Update       every frame
//   LateUpdate   every frame, after all updates, routines and tweens
//   OnDisable    every time it stops being active and enabled ("when hidden")
//   OnDestroy    once, when its object is swept after the frame
//
// Physics events arrive after the physics step of a fixed step; `other` is the
// object of the other collider.

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace hh {

class Engine;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    bool HasObject() const { return owner_ != nullptr; }  // false for one made on its own
    Engine& engine() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const { return enabled_ && owner_->ActiveInHierarchy(); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    virtual void OnTriggerExit(GameObject& /*other*/) {}
    virtual void OnCollisionEnter(GameObject& /*other*/) {}

    // Timed routines, by name. The routine runs at once up to its first wait, then
    // between frames. Routines end when the object is hidden or destroyed.
    void StartRoutine(const std::string& name, Routine routine);
    void StopRoutine(const std::string& name);  // every routine of that name here
    void StopAllRoutines();
    int RunningRoutines(const std::string& name) const;

    // Delayed calls, by name, on scaled game time. They still run if the object was
    // hidden meanwhile; destroying the component cancels them.
    void Invoke(const std::string& name, float seconds, std::function<void()> call);
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

private:
    friend class GameObject;
    friend class Engine;
    friend class Scene;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyed_ = false;
    bool inActiveList_ = false;
};

}  // namespace hh
