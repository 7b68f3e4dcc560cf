#pragma once
// The engine: one scaled clock, the active scene, the objects that survive scene
// loads, templates, tweens, routines, delayed calls, and the systems (input, physics,
// render, audio) plugged in by the application.
//
// One frame (Step), on one thread:
//   1. systems' BeginFrame (input is polled)
//   2. fixed steps for the scaled time that passed: FixedUpdate of every active
//      component, then each system's FixedStep (physics steps and delivers events)
//   3. Start of components not yet started, then Update
//   4. routines and delayed calls whose time has come, then tweens
//   5. LateUpdate
//   6. systems' Render
//   7. destroyed objects are swept; a requested scene load happens
//
// Sections: systems · session objects · scenes · frame · objects · routines and delayed calls

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_clock.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/core/tweens.h"

namespace hh {

// A subsystem driven by the frame loop. Every hook has an empty default.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame(Engine&) {}
    virtual void FixedStep(Engine&, double /*dt*/) {}
    virtual void EndFrame(Engine&) {}  // after LateUpdate, before Render
    virtual void Render(Engine&) {}
    virtual void SceneUnloading(Engine&) {}
    virtual void SceneLoaded(Engine&) {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (the last one created and not yet destroyed).
    static Engine& Current();
    static bool HasCurrent();

    GameClock clock;
    Templates templates;
    Tweens tweens;

    // ---- systems ------------------------------------------------------------------
    // Systems are owned by the engine and called in the order they were added.
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // ---- session objects ----------------------------------------------------------
    // State that lives as long as this engine, whatever scene is loaded, and is shared
    // by its scenes (the game's mission board, the driving kit's settings and hooks):
    // made on first use, destroyed with the engine. A test that builds a fresh engine
    // gets fresh ones, so nothing needs resetting by hand.
    template <class T>
    T& Session() {
        const std::type_index key(typeid(T));
        for (auto& [type, object] : sessions_)
            if (type == key) return *static_cast<T*>(object.get());
        sessions_.emplace_back(key, std::make_shared<T>());
        return *static_cast<T*>(sessions_.back().second.get());
    }

    // ---- scenes -------------------------------------------------------------------
    void RegisterScene(const std::string& name, std::function<void(Scene&)> build);
    bool HasScene(const std::string& name) const { return sceneBuilders_.count(name) != 0; }
    // Loads at the end of the current frame (or at once when no frame is running).
    void LoadScene(const std::string& name);
    Scene& ActiveScene() { return *scene_; }
    const std::string& ActiveSceneName() const { return scene_->Name(); }
    bool IsSceneLoadPending() const { return !pendingScene_.empty(); }

    // ---- frame --------------------------------------------------------------------
    // Advances one frame by `realSeconds` of real time (scaled by clock.timeScale).
    void Step(double realSeconds);
    bool InFrame() const { return inFrame_; }
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Keeping the display from dimming or sleeping while the game runs. The game asks;
    // a window host (the windowed frame loop) carries it out after each frame, and
    // headless it is only remembered. Off until asked.
    void KeepScreenAwake(bool on) { keepScreenAwake_ = on; }
    bool ScreenKeptAwake() const { return keepScreenAwake_; }

    // ---- objects ------------------------------------------------------------------
    // Marks an object for destruction at the end of the frame.
    void Destroy(GameObject& go);
    // Keeps a root object (and its subtree) across scene loads.
    void DontDestroyOnLoad(GameObject& go);
    // Builds inside a batch: components created meanwhile wake (Awake, OnEnable) when
    // the outermost batch ends, so a layout can set their fields first.
    void Batch(const std::function<void()>& build);
    bool InBatch() const { return batchDepth_ > 0; }
    // Finds by name in the active scene and among the survivors.
    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        if (auto* t = scene_->FindObjectOfType<T>(includeInactive)) return t;
        return persistent_->FindObjectOfType<T>(includeInactive);
    }
    Scene& PersistentScene() { return *persistent_; }
    // A copy of the template at `path` in the active scene; nullptr (and a log line)
    // when no template is registered there.
    GameObject* Instantiate(const std::string& path, const glm::vec3& pos, const glm::quat& rot);

    // ---- routines and delayed calls (used by Component) ---------------------------
    void AddRoutine(Component& owner, const std::string& name, Routine routine);
    void StopRoutines(const Component& owner, const std::string* name);
    int CountRoutines(const Component& owner, const std::string& name) const;
    void AddInvoke(Component& owner, const std::string& name, double seconds, std::function<void()> fn);
    void CancelInvokes(const Component& owner, const std::string* name);
    bool HasInvoke(const Component& owner, const std::string& name) const;

    // ---- lifecycle plumbing (used by GameObject / Component) ----------------------
    void ComponentAdded(Component& c);
    void ActivityChanged(GameObject& go);  // go's activeInHierarchy may have changed
    void EnabledChanged(Component& c);
    size_t ActiveComponentCount() const { return active_.size(); }

private:
    struct RoutineEntry {
        Component* owner;
        std::shared_ptr<Life> life;
        std::string name;
        Routine routine;
        bool stopped = false;
    };
    struct InvokeEntry {
        Component* owner;
        std::shared_ptr<Life> life;
        std::string name;
        double due;
        uint64_t order;
        std::function<void()> fn;
        bool cancelled = false;
    };

    void Wake(GameObject& go);
    void NotifyEnableState(Component& c);
    void RunPendingStarts();
    void RunRoutines();
    void RunInvokes();
    void Sweep();
    void DestroyNow(GameObject& go);
    void DoLoadScene(std::string name);
    void ForEachActive(void (Component::*fn)(), uint8_t skip);
    void CompactActive();

    // Before the scenes and systems, so the session objects outlast them.
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> sessions_;
    std::map<std::string, std::function<void(Scene&)>> sceneBuilders_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<Component*> active_;         // active and enabled, with OnEnable delivered
    bool activeDirty_ = false;               // entries whose OnDisable ran wait for compaction
    std::vector<Handle<Component>> pendingStart_;
    bool startsMayRun_ = false;              // a pending component may have become ready
    std::vector<Handle<GameObject>> pendingWake_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<InvokeEntry> invokes_;
    uint64_t invokeOrder_ = 0;
    std::string pendingScene_;
    double accumulator_ = 0.0;
    int batchDepth_ = 0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool keepScreenAwake_ = false;
};

}  // namespace hh
