#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/debug_log.h"

namespace hh {

namespace {
Engine* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

Engine::Engine()
    : scene_(std::make_unique<Scene>(*this, "")),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad")) {
    g_current = this;
}

Engine::~Engine() {
    // Objects go first, while the systems they unregister from still exist.
    for (Scene* s : {scene_.get(), persistent_.get()}) {
        while (!s->roots_.empty()) {
            GameObject& go = *s->roots_.back();
            go.activeSelf_ = false;
            go.RefreshActivity(false);
            DestroyNow(go);
        }
    }
    CompactActive();
    routines_.clear();
    invokes_.clear();
    systems_.clear();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
    assert(g_current && "no engine exists");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

// ---- scenes ------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, std::function<void(Scene&)> build) {
    sceneBuilders_[name] = std::move(build);
}

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        DebugLog::Write("scene not registered: " + name);
        return;
    }
    if (inFrame_)
        pendingScene_ = name;
    else
        DoLoadScene(name);
}

void Engine::DoLoadScene(std::string name) {  // by value: callers pass pendingScene_
    pendingScene_.clear();
    for (auto& s : systems_) s->SceneUnloading(*this);
    // Hide everything first so every OnDisable runs before any OnDestroy.
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                       [&](GameObject* g) { return g->scene_ == scene_.get(); }),
                        destroyQueue_.end());
    for (auto& r : scene_->roots_) r->RefreshActivity(false);
    while (!scene_->roots_.empty()) DestroyNow(*scene_->roots_.back());
    CompactActive();
    scene_ = std::make_unique<Scene>(*this, name);
    const auto build = sceneBuilders_.at(name);
    Batch([&] { build(*scene_); });
    for (auto& s : systems_) s->SceneLoaded(*this);
}

// ---- frame -------------------------------------------------------------------------

void Engine::Step(double realSeconds) {
    inFrame_ = true;
    clock.unscaledDeltaTime = realSeconds;
    clock.realtime += realSeconds;
    const double dt = realSeconds * clock.timeScale;
    clock.deltaTime = dt;
    clock.time += dt;

    for (auto& s : systems_) s->BeginFrame(*this);
    RunPendingStarts();

    accumulator_ += dt;
    const double fixed = clock.fixedDeltaTime;
    int steps = 0;
    while (accumulator_ + kTimeEpsilon >= fixed && steps < clock.maxFixedStepsPerFrame) {
        clock.fixedTime += fixed;
        ForEachActive(&Component::FixedUpdate, Component::kNoFixedUpdate);
        for (auto& s : systems_) s->FixedStep(*this, fixed);
        accumulator_ -= fixed;
        ++steps;
    }
    // After a long hitch, drop the backlog rather than spiral.
    if (accumulator_ > fixed) accumulator_ = fixed;
    if (accumulator_ < 0) accumulator_ = 0;
    clock.interpolation = accumulator_ / fixed;

    RunPendingStarts();
    ForEachActive(&Component::Update, Component::kNoUpdate);
    RunRoutines();
    RunInvokes();
    tweens.Advance(dt);
    ForEachActive(&Component::LateUpdate, Component::kNoLateUpdate);
    for (auto& s : systems_) s->EndFrame(*this);
    for (auto& s : systems_) s->Render(*this);

    Sweep();
    if (!pendingScene_.empty()) DoLoadScene(pendingScene_);
    ++clock.frameCount;
    inFrame_ = false;
}

void Engine::ForEachActive(void (Component::*fn)(), uint8_t skip) {
    // By index over the list as it was when the pass began: components shown during
    // the pass are appended and wait for the next one, and the list is compacted only
    // at the end of a frame (never during a pass), so nothing moves under the loop and
    // no copy of the list is made.
    // Components that do nothing in this hook (the base's empty one ran once and said
    // so) are passed over without a call.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = active_[i];
        if (c->noHooks_ & skip) continue;
        // A component hidden earlier in this pass is skipped; none is freed mid-frame.
        if (c->enableNotified_ && c->started_ && c->IsActiveAndEnabled()) (c->*fn)();
    }
}

void Engine::CompactActive() {
    if (!activeDirty_) return;
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [](Component* c) {
                                     if (c->enableNotified_) return false;
                                     c->inActiveList_ = false;
                                     return true;
                                 }),
                  active_.end());
    activeDirty_ = false;
}

void Engine::RunPendingStarts() {
    // The components of hidden objects wait here for as long as they stay hidden: the
    // list is gone through only when one may have become ready to start.
    if (pendingStart_.empty() || !startsMayRun_) return;
    startsMayRun_ = false;
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    std::vector<Handle<Component>> keep;
    for (auto& h : pending) {
        Component* c = h.get();
        if (!c || c->started_ || c->destroyed_) continue;
        if (c->awoken_ && c->enableNotified_ && c->IsActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        } else {
            keep.push_back(h);
        }
    }
    // Components created by a Start wait in pendingStart_ already; keep the rest too.
    pendingStart_.insert(pendingStart_.begin(), keep.begin(), keep.end());
}

// ---- objects -----------------------------------------------------------------------

void Engine::Destroy(GameObject& go) {
    if (go.destroyRequested_) return;
    go.destroyRequested_ = true;
    destroyQueue_.push_back(&go);
}

void Engine::Sweep() {
    if (destroyQueue_.empty()) {
        CompactActive();
        return;
    }
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    // Objects whose ancestor is also going are destroyed with it.
    std::vector<GameObject*> tops;
    for (GameObject* g : queue) {
        bool ancestorGoing = false;
        for (GameObject* p = g->parent_; p; p = p->parent_)
            if (p->destroyRequested_) ancestorGoing = true;
        if (!ancestorGoing) tops.push_back(g);
    }
    for (GameObject* g : tops) g->RefreshActivity(false);
    for (GameObject* g : tops) DestroyNow(*g);
    CompactActive();
}

void Engine::DestroyNow(GameObject& go) {
    // OnDisable has run by now (the subtree was hidden); OnDestroy goes children first.
    std::function<void(GameObject&)> notify = [&](GameObject& o) {
        for (auto& ch : o.children_) notify(*ch);
        // A destroy asked for during this teardown (an OnDisable destroying a sibling)
        // must not outlive the object in the queue.
        if (o.destroyRequested_) std::erase(destroyQueue_, &o);
        for (auto& c : o.components_) {
            if (c->enableNotified_) {
                c->enableNotified_ = false;
                activeDirty_ = true;
                c->OnDisable();
            }
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
            c->destroyed_ = true;
            StopRoutines(*c, nullptr);
            CancelInvokes(*c, nullptr);
        }
    };
    notify(go);
    CompactActive();
    tweens.Cancel(go);
    if (go.parent_) {
        auto& sib = go.parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == &go; });
        if (it != sib.end()) {
            auto owned = std::move(*it);
            sib.erase(it);
        }
    } else if (go.scene_) {
        auto owned = go.scene_->DetachRoot(go);
    }
}

void Engine::DontDestroyOnLoad(GameObject& go) {
    GameObject& root = go.Root();
    if (root.dontDestroyOnLoad_) return;
    root.dontDestroyOnLoad_ = true;
    if (root.scene_ == persistent_.get()) return;
    persistent_->AdoptRoot(root.scene_->DetachRoot(root));
}

void Engine::Batch(const std::function<void()>& build) {
    ++batchDepth_;
    build();
    if (--batchDepth_ > 0) return;
    // Waking may create more objects (outside any batch now): take a snapshot.
    auto wake = std::move(pendingWake_);
    pendingWake_.clear();
    for (auto& h : wake)
        if (GameObject* go = h.get()) Wake(*go);
}

GameObject* Engine::Find(const std::string& name) const {
    if (auto* g = scene_->Find(name)) return g;
    return persistent_->Find(name);
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
    if (auto* g = scene_->FindWithTag(tag)) return g;
    return persistent_->FindWithTag(tag);
}

GameObject* Engine::Instantiate(const std::string& path, const glm::vec3& pos, const glm::quat& rot) {
    Template t = templates.Load(path);
    if (!t) {
        DebugLog::Write("no template at " + path);
        return nullptr;
    }
    return &templates.Instantiate(*this, t, pos, rot);
}

// ---- lifecycle plumbing ------------------------------------------------------------

void Engine::ComponentAdded(Component& c) {
    pendingStart_.push_back(Handle<Component>(&c));
    startsMayRun_ = true;
    GameObject& go = c.gameObject();
    if (!go.activeInHierarchy_) return;
    if (InBatch()) {
        pendingWake_.push_back(Handle<GameObject>(&go));
        return;
    }
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    NotifyEnableState(c);
}

void Engine::Wake(GameObject& go) {
    if (!go.activeInHierarchy_) return;
    // Index loop: Awake may add components to its own object.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        if (!go.activeInHierarchy_) return;  // Awake hid its own object
        NotifyEnableState(c);
    }
}

void Engine::ActivityChanged(GameObject& go) {
    if (go.activeInHierarchy_) {
        if (InBatch())
            pendingWake_.push_back(Handle<GameObject>(&go));
        else
            Wake(go);
        return;
    }
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        NotifyEnableState(c);
        StopRoutines(c, nullptr);  // routines end when their object is hidden
    }
}

void Engine::EnabledChanged(Component& c) {
    if (!c.awoken_) return;  // waking will deliver OnEnable
    NotifyEnableState(c);
}

void Engine::NotifyEnableState(Component& c) {
    const bool should = c.awoken_ && !c.destroyed_ && c.IsActiveAndEnabled();
    if (should && !c.enableNotified_) {
        c.enableNotified_ = true;
        startsMayRun_ = true;  // it may be waiting for its Start
        if (!c.inActiveList_) {
            c.inActiveList_ = true;
            active_.push_back(&c);
        }
        c.OnEnable();
    } else if (!should && c.enableNotified_) {
        c.enableNotified_ = false;
        activeDirty_ = true;
        c.OnDisable();
    }
}

// ---- routines and delayed calls ----------------------------------------------------

void Engine::AddRoutine(Component& owner, const std::string& name, Routine routine) {
    if (!routine.handle() || owner.destroyed_ || !owner.gameObject().ActiveInHierarchy()) return;
    auto e = std::make_unique<RoutineEntry>(RoutineEntry{&owner, owner.life(), name, std::move(routine)});
    RoutineEntry& ref = *e;
    routines_.push_back(std::move(e));
    // Runs at once up to its first wait.
    ref.routine.handle().resume();
}

void Engine::StopRoutines(const Component& owner, const std::string* name) {
    for (auto& e : routines_)
        if (e->owner == &owner && (!name || e->name == *name)) e->stopped = true;
}

int Engine::CountRoutines(const Component& owner, const std::string& name) const {
    int n = 0;
    for (auto& e : routines_)
        if (e->owner == &owner && e->name == name && !e->stopped && !e->routine.done()) ++n;
    return n;
}

void Engine::RunRoutines() {
    const size_t count = routines_.size();  // routines started during this pass wait
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.stopped || !e.life->alive || e.routine.done()) continue;
        auto& p = e.routine.handle().promise();
        const bool ready = p.nextFrame ? true : clock.time + kTimeEpsilon >= p.wakeAt;
        if (!ready) continue;
        p.nextFrame = false;
        e.routine.handle().resume();
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](auto& e) { return e->stopped || !e->life->alive || e->routine.done(); }),
                    routines_.end());
}

void Engine::AddInvoke(Component& owner, const std::string& name, double seconds, std::function<void()> fn) {
    if (owner.destroyed_) return;
    invokes_.push_back(InvokeEntry{&owner, owner.life(), name, clock.time + seconds, invokeOrder_++, std::move(fn)});
}

void Engine::CancelInvokes(const Component& owner, const std::string* name) {
    for (auto& e : invokes_)
        if (e.owner == &owner && (!name || e.name == *name)) e.cancelled = true;
}

bool Engine::HasInvoke(const Component& owner, const std::string& name) const {
    for (auto& e : invokes_)
        if (e.owner == &owner && e.name == name && !e.cancelled) return true;
    return false;
}

void Engine::RunInvokes() {
    // Due calls run earliest first, calls due at the same time in the order they were made.
    std::vector<std::pair<double, uint64_t>> due;  // due time, order
    for (auto& e : invokes_)
        if (!e.cancelled && e.life->alive && clock.time + kTimeEpsilon >= e.due) due.emplace_back(e.due, e.order);
    if (!due.empty()) {
        std::sort(due.begin(), due.end());
        for (const auto& entry : due) {
            const uint64_t order = entry.second;
            auto it = std::find_if(invokes_.begin(), invokes_.end(), [&](auto& e) { return e.order == order; });
            if (it == invokes_.end() || it->cancelled || !it->life->alive) continue;
            it->cancelled = true;  // runs once
            auto fn = std::move(it->fn);
            fn();  // may add invokes: `it` is not used after this
        }
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [](auto& e) { return e.cancelled || !e.life->alive; }),
                   invokes_.end());
}

}  // namespace hh
