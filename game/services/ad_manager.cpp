#include "game/services/ad_manager.h"

#include "engine/core/engine.h"
#include "engine/host/host_bridge.h"
#include "game/services/reward_call_back_scripts.h"

namespace hh {

namespace {
Handle<ADManager> gInstance;
}

ADManager& ADManager::Instance() {
    if (ADManager* existing = gInstance.get()) return *existing;
    Engine& engine = Engine::Current();
    GameObject& go = engine.ActiveScene().CreateObject(kObjectName);
    engine.DontDestroyOnLoad(go);
    ADManager& service = go.AddComponent<ADManager>();
    gInstance = Handle<ADManager>(service);
    return service;
}

void ADManager::Awake() { RegisterWithHost(); }

void ADManager::RegisterWithHost() {
    HostBridge* host = engine().GetSystem<HostBridge>();
    // Remembering the host makes repeated calls from ShowAD harmless: the same host is not given
    // the receiver twice.
    if (!host || host == registeredWith_) return;
    Handle<ADManager> self(this);
    host->RegisterReceiver(kObjectName, *this,
                           {{"RewardCallBack", [self](const std::string&) {
                                 if (ADManager* m = self.get()) m->RewardCallBack();
                             }}});
    registeredWith_ = host;
}

RewardCallBackScripts& RewardCallBackScripts::Of(Engine& engine) { return engine.Session<RewardCallBackScripts>(); }

void ADManager::ShowAD(const std::string& name) {
    RegisterWithHost();
    if (HostBridge* host = engine().GetSystem<HostBridge>()) host->Call(name);
}

void ADManager::SetAction(std::function<void()> callback) {
    auto& waiting = RewardCallBackScripts::Of(engine()).MyRewardCallBack;
    waiting.clear();  // one video, one reward: the newest ask is the one being watched
    waiting.push_back(std::move(callback));
    ShowAD("ShowVideo");
}

bool ADManager::CanShowVideo() const {
    const HostBridge* host = engine().GetSystem<HostBridge>();
    return host && host->CanShowRewardedVideo();
}

void ADManager::RewardCallBack() {
    // Swap the list out first: the callback may ask for another video, which must wait
    // for its own reward rather than be paid by this one or be lost with the clear.
    std::vector<std::function<void()>> due;
    due.swap(RewardCallBackScripts::Of(engine()).MyRewardCallBack);
    for (auto& callback : due)
        if (callback) callback();
}

}  // namespace hh
