#pragma once
// The main menu scene as the game builds it, on a headless engine with a clock the test
// drives: the real truck templates and physics, a host that records the ad hooks, a
// fresh in-memory progress store, and a stand-in "GamePlay" scene to load.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/host/recording_host.h"
#include "engine/input/headless_input.h"
#include "engine/physics/physics_world.h"
#include "engine/store/localization.h"
#include "engine/store/progress_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "game/menu/main_menu.h"
#include "game/scenes/main_menu_scene.h"
#include "game/scenes/rig_templates.h"
#include "game/gameplay/game_kit_behaviours.h"
#include "game/services/reward_call_back_scripts.h"
#include "game/state/game_manager.h"
#include "game/state/game_texts.h"
#include "game/state/progress_keys.h"
#include "tests/core/engine_fixture.h"

namespace hh::test {

class MenuScene : public SceneWithClock {
protected:
    static constexpr double kFrame = 0.01;  // seconds per frame: times land on whole frames

    MenuScene() {
        DebugLog::Clear();
        ProgressStore::OpenInMemory();
        LoadGameTexts(Localization::Of(engine));
        input = &engine.AddSystem<HeadlessInput>();
        host = &engine.AddSystem<RecordingHost>();
        engine.AddSystem<PhysicsWorld>();
        RegisterRigTemplates(engine.templates);
        InstallGameKitBehaviours(engine);
        engine.RegisterScene("MainMenu", [](Scene& s) { BuildMainMenuScene(s); });
        engine.RegisterScene("GamePlay", [](Scene& s) { s.CreateObject("Road"); });
    }
    ~MenuScene() override { ProgressStore::OpenInMemory(); }

    ProgressStore& store() { return ProgressStore::Instance(); }
    int32_t Balance() { return store().GetInt(progress_keys::kPlayerEarning); }
    // A player who has been through the first run: 1000 coins, trucks 2..6 for sale,
    // truck 1 selected.
    void ReturningPlayer(int32_t coins = 1000) {
        store().SetInt(progress_keys::kRunningFirstTime, 6676);
        store().SetInt(progress_keys::kPlayerEarning, coins);
        store().SetInt(progress_keys::kSelectedVehicle, 0);
        for (int i = 1; i < 6; ++i) store().SetInt(progress_keys::TruckLockKey(i), 1);
    }

    // Loads the menu and runs its first frame.
    void OpenMenu() {
        engine.LoadScene("MainMenu");
        Frames(1);
    }
    MainMenu& menu() { return *engine.FindObjectOfType<MainMenu>(true); }

    void Frames(int n) { StepFrames(n, kFrame); }
    // Steps frames for `seconds` of game time from now.
    void Wait(double seconds) {
        const double until = engine.clock.time + seconds - 1e-6;
        while (engine.clock.time < until) StepFrames(1, kFrame);
    }
    // Play, then wait until the black screen has gone.
    void EnterGarage() {
        ASSERT_TRUE(Press("Play"));
        Wait(1.3);
    }
    void EnterLevels() {
        EnterGarage();
        ASSERT_TRUE(Press("SelectBus"));
        Wait(1.3);
    }

    bool Press(const std::string& name) { return ui::PressButton(engine, name); }
    GameObject* Obj(const std::string& name) { return engine.ActiveScene().FindIncludingInactive(name); }
    bool Shown(const std::string& name) {
        GameObject* go = Obj(name);
        return go && go->ActiveInHierarchy();
    }
    bool Shown(const Handle<GameObject>& go) { return go && go->ActiveInHierarchy(); }
    std::string PriceText() { return menu().bus_prize_text->text; }
    std::string BalanceText() { return menu().earning_text->text; }
    int HookCount(const std::string& hook) {
        int n = 0;
        for (const std::string& c : host->calls) n += c == hook;
        return n;
    }

    HeadlessInput* input = nullptr;
    RecordingHost* host = nullptr;
};

}  // namespace hh::test
