#pragma once
// "The game's own town with real physics": the "GamePlay" scene as the game boots it
// (mission 0, entered without the menu), stepped by a clock the test drives, with the
// truck driven through the same on-screen controls a player uses.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/physics/rigid_body.h"
#include "engine/store/localization.h"
#include "engine/store/progress_store.h"
#include "game/gameplay/driving_aids.h"
#include "game/gameplay/driving_hud.h"
#include "game/gameplay/game_handler.h"
#include "game/gameplay/mission_handler.h"
#include "game/gameplay/truck_recovery.h"
#include "game/scenes/game_boot.h"
#include "game/scenes/rig_models.h"
#include "game/scenes/rig_templates.h"
#include "game/state/game_manager.h"
#include "game/state/game_texts.h"
#include "game/state/progress_keys.h"
#include "tests/core/engine_fixture.h"
#include "vehiclekit/follow_camera.h"
#include "vehiclekit/vehicle_controller.h"
#include "vehiclekit/vehicle_controls.h"
#include "vehiclekit/vehicle_kit_hooks.h"

namespace hh::test {

class PlayScene : public SceneWithClock {
public:
    // Public: the tests' tables of cases drive the scene through a `PlayScene&`.
    using SceneWithClock::engine;
    using SceneWithClock::StepSeconds;

    void SetUp() override {
        ProgressStore::OpenInMemory();
        GameManager::Instance().isFromMainMenu = false;
        BootOptions boot;
        boot.openStore = false;
        BootGame(engine, boot);
    }
    void TearDown() override {
        engine.clock.timeScale = 1.0;
    }
    // Loads the scene in `language` and lets everything settle on its wheels and legs.
    void Load(const std::string& language = "English") {
        LoadGameTexts(Localization::Of(engine));
        Localization::Of(engine).SetCurrent(language);
        engine.LoadScene("GamePlay");
        StepSeconds(1.0);
    }

    GameHandler& Handler() { return *engine.Find("GameHandler")->GetComponent<GameHandler>(); }
    GameObject& Truck() { return *Handler().selectedTruck; }
    GameObject& Connector() { return *Truck().FindChild("Connector"); }
    GameObject& Trailer(int slot) { return *Handler().missionHandler->trailers[size_t(slot)]; }
    VehicleControls& Controls() { return *engine.FindObjectOfType<VehicleControls>(); }
    VehicleController& Controller() { return *Truck().GetComponent<VehicleController>(); }
    FollowCamera& Camera() { return *engine.FindObjectOfType<FollowCamera>(); }
    DrivingAids& Aids() { return *engine.FindObjectOfType<DrivingAids>(); }
    DrivingHud& Hud() { return *engine.FindObjectOfType<DrivingHud>(); }
    TruckRecovery& Recovery() { return *engine.FindObjectOfType<TruckRecovery>(); }
    bool Hitched() const { return GameManager::Instance().isTrailerAttach; }
    bool Shown(const Handle<GameObject>& go) { return go && go->ActiveInHierarchy(); }

    // Puts the truck at rest on the ground at `at`, facing `yawDegrees` (0: +z).
    void PlaceTruck(glm::vec3 at, float yawDegrees) {
        at.y = 0.05f;
        Truck().SetPositionAndRotation(at, glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
        auto* rb = Truck().GetComponent<RigidBody>();
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
    }
    // Puts the truck in front of a trailer, turned `yawDegrees` from the trailer's
    // heading, with its connector at `offset` from the kingpin (in the trailer's frame:
    // x across, z along, + towards its nose).
    void PlaceBefore(GameObject& trailer, glm::vec3 offset, float yawDegrees = 0.0f) {
        const glm::quat rot = trailer.Rotation();
        const glm::vec3 kingpin = trailer.FindChild("HitchPoint")->Position();
        const glm::vec3 f = trailer.Forward();
        const float trailerYaw = glm::degrees(std::atan2(f.x, f.z));
        const glm::quat truckRot = glm::angleAxis(glm::radians(trailerYaw + yawDegrees), glm::vec3(0, 1, 0));
        const glm::vec3 connector = kingpin + rot * glm::vec3(offset.x, 0.0f, offset.z);
        PlaceTruck(connector - truckRot * kTruckFifthWheel, trailerYaw + yawDegrees);
    }
    // Holds `control` down (as a finger or key would) for `seconds`.
    void Hold(VehicleControl control, double seconds) {
        Controls().Press(control);
        StepSeconds(seconds);
        Controls().Release(control);
    }
};

}  // namespace hh::test
