/*
 * Registers a scene builder under the name GamePlay and gives tests short ways to load, drive and
 * inspect the result. The builder runs at load time and reads the mission and voice members then,
 * so changes to them count only if made before Load. The finders look their objects up again on
 * each call, which keeps them right after a reload or a change of mission. Hitching and parking
 * are direct calls to the trigger handlers, after which the stepped clock does the rest.
 */
#pragma once
// "A gameplay scene with a clock": a small "GamePlay" scene with the real rig templates,
// the game's interface, a GameHandler, missions, spawn points, a delivery zone and a
// follow camera, but no physics world. Tests drive the clock, press buttons by name and
// hand trigger and contact events to the components as the physics would.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/headless_audio_system.h"
#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/host/recording_host.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/localization.h"
#include "engine/store/progress_store.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "game/gameplay/game_handler.h"
#include "game/gameplay/gameplay_hooks.h"
#include "game/gameplay/mission_handler.h"
#include "game/gameplay/parking_point.h"
#include "game/gameplay/trailer_connector.h"
#include "game/scenes/game_boot.h"
#include "game/scenes/gameplay_hud.h"
#include "game/scenes/rig_templates.h"
#include "game/gameplay/game_kit_behaviours.h"
#include "game/state/game_manager.h"
#include "game/state/game_texts.h"
#include "game/state/progress_keys.h"
#include "vehiclekit/follow_camera.h"
#include "tests/core/engine_fixture.h"
#include "vehiclekit/vehicle_kit_hooks.h"

namespace hh::test {

// A frame length that adds up exactly, for tests that care about whole seconds.
inline constexpr double kQuarter = 0.25;

// Entry k of the rewards belongs to trailer slot k. Delivery tests count on the defaults: a
// balance of 1000 becomes 1750 with slot 1 and 2200 with slot 2.
struct MissionSpec {
    int32_t minutes = 2;
    int32_t seconds = 0;
    std::vector<int32_t> rewards{500, 750, 1200};
};

class GameplayScene : public SceneWithClock {
protected:
    GameplayScene() : host(engine.AddSystem<RecordingHost>()), audio(engine.AddSystem<HeadlessAudioSystem>()) {
        DebugLog::Clear();
        // Coins and level unlocks live in memory here, so tests set the starting values they need
        // through the store.
        ProgressStore::OpenInMemory();
        GameManager::Instance().isFromMainMenu = false;
        LoadGameTexts(Localization::Of(engine));
        InstallGameKitBehaviours(engine);
        RegisterRigTemplates(engine.templates, FitTrailerConnector);
        // A fixed seed makes random picks repeat from run to run.
        Random::Seed(7);
        // Every mission starts with the default spec; a test then overwrites single entries, as in
        // missions[0].minutes = 0.
        missions.assign(MissionHandler::kMissionCount, MissionSpec{});
        engine.RegisterScene("GamePlay", [this](Scene& s) { Build(s); });
    }
    ~GameplayScene() override {
        // Tests slow the clock to 0.01 and running out of time slows it to 0.001, so normal speed
        // is restored before the base fixture is torn down.
        engine.clock.timeScale = 1.0;
    }

    // ---- the scene ----------------------------------------------------------------------
    std::vector<MissionSpec> missions;  // set before Load
    std::vector<AudioClipRef> maleVoices{Voice("male0"), Voice("male1")};
    std::vector<AudioClipRef> femaleVoices{Voice("female0")};
    GameplayHud hud;  // of the scene built last

    static AudioClipRef Voice(const std::string& name) {
        return AudioClip::FromSamples(name, 22050, 1, std::vector<int16_t>(22050, 1000));  // 1 s
    }
    // Missions lie 100 apart along x and trailer slots 20 apart, so the three slots of one mission
    // never reach the next. Slot 2 of mission 1 starts at (140, 1.35, 40), its truck at (100, 0,
    // 0) and its delivery at (100, 0, -80).
    static glm::vec3 SpawnPlace(int mission) { return {100.0f * mission, 0.0f, 0.0f}; }
    static glm::vec3 StartPlace(int mission, int slot) { return {100.0f * mission + 20.0f * slot, 1.35f, 40.0f}; }
    static glm::vec3 DeliveryPlace(int mission) { return {100.0f * mission, 0.0f, -80.0f}; }

    // The controller comes last because its setup takes handles to nearly everything made before
    // it.
    void Build(Scene& s) {
        GameObject& missionRoot = s.CreateObject("Missions");
        GameObject& spawnRoot = s.CreateObject("SpawnPoints");
        std::vector<Handle<GameObject>> missionObjects, spawns;
        for (size_t i = 0; i < missions.size(); ++i) {
            const int n = static_cast<int>(i);
            GameObject& m = missionRoot.CreateChild("Mission" + std::to_string(n));
            // Creation order gives the child index, so this call and the next must not be swapped.
            GameObject& places = m.CreateChild("Places");  // child 0
            m.CreateChild("HitchedMarker").SetActive(false);  // child 1
            std::vector<Handle<GameObject>> starts;
            for (int k = 0; k < 3; ++k) {
                GameObject& p = places.CreateChild("Start" + std::to_string(k));
                // The parents are left at the origin, so local positions are world positions too
                // and tests can compare them with the place functions directly.
                p.localPosition = StartPlace(n, k);
                starts.emplace_back(p);
            }
            GameObject& end = places.CreateChild("Delivery");
            end.localPosition = DeliveryPlace(n);
            // The setup function fills the fields before the component wakes. Starts and rewards
            // are matched by index, so a spec needs one reward for each of the three starts.
            m.AddComponent<MissionHandler>([&](MissionHandler& h) {
                h.minutes = missions[i].minutes;
                h.seconds = missions[i].seconds;
                h.startingTrailerPositions = starts;
                h.trailerRewards = missions[i].rewards;
                h.endingPosition = Handle<GameObject>(end);
            });
            // All missions begin switched off, leaving it to the controller to activate the
            // current one.
            m.SetActive(false);
            missionObjects.emplace_back(m);
            GameObject& spawn = spawnRoot.CreateChild("TruckSpawn" + std::to_string(n));
            spawn.localPosition = SpawnPlace(n);
            // Pushed in step with missionObjects, so one mission number indexes both lists.
            spawns.emplace_back(spawn);
        }

        GameObject& zone = s.CreateObject("ParkingPoint");
        // Added ahead of the zone component, whose rend is not assigned here.
        zone.AddComponent<MeshRenderer>();
        zone.AddComponent<ParkingPoint>();

        GameObject& cameraObject = s.CreateObject("RigCamera");
        FollowCamera& camera = cameraObject.AddComponent<FollowCamera>();

        GameObject& traffic = s.CreateObject("TrafficSpawner");
        traffic.SetActive(false);

        hud = BuildGameplayHud(s);

        GameObject& handlerObject = s.CreateObject("GameHandler");
        AudioSource& voices = handlerObject.AddComponent<AudioSource>();
        GameHandler& handler = handlerObject.AddComponent<GameHandler>([&](GameHandler& h) {
            h.missions = missionObjects;
            h.spwanPoints = spawns;
            h.maleAudioClips = maleVoices;
            h.femaleAudioClips = femaleVoices;
            h.audioSource = Handle<AudioSource>(voices);
            h.rigCam = Handle<FollowCamera>(camera);
            h.trafficSpwaner = Handle<GameObject>(traffic);
        });
        // Needs both the interface and the controller, and has to happen before the first frame,
        // in which the controller starts.
        ConnectGameplayHud(hud, handler);
    }

    // Loads the scene and runs its first frame (the controller's start).
    void Load(double dt = kFrame) {
        engine.LoadScene("GamePlay");
        // This frame counts towards the clock: after a first Load(kQuarter) it reads 0.25, so
        // another 0.75 s brings it to exactly 1.0.
        engine.Step(dt);
    }

    // ---- the clock (StepFrames, StepSeconds: the shared fixture's) ------------------------
    int32_t WholeSeconds() const { return static_cast<int32_t>(engine.clock.time); }

    // ---- finding --------------------------------------------------------------------------
    GameHandler& Handler() const { return *engine.Find("GameHandler")->GetComponent<GameHandler>(); }
    GameManager& Game() const { return GameManager::Instance(); }
    ParkingPoint& Zone() const { return *engine.FindObjectOfType<ParkingPoint>(); }
    TrailerConnector& Hitch() const { return *engine.FindObjectOfType<TrailerConnector>(); }
    FollowCamera& Camera() const { return *engine.FindObjectOfType<FollowCamera>(); }
    GameObject& Truck() const { return *Handler().selectedTruck; }
    GameObject* Mission(int n) const { return Handler().missions[size_t(n)].get(); }
    MissionHandler& ActiveMission() const { return *Handler().missionHandler; }
    // Slots refer to the mission active now. After a delivery, Trailer(0) is a trailer of the next
    // mission, so keep a handle to follow the old one.
    GameObject& Trailer(int slot) const { return *ActiveMission().trailers[size_t(slot)]; }
    std::string Display() const { return Handler().mission_time_text->text; }
    // An empty handle counts as not shown, and so does an active panel under an inactive parent.
    bool Shown(const Handle<GameObject>& panel) const { return panel && panel->ActiveInHierarchy(); }
    bool FailedShown() const { return Shown(Handler().missionFailedDialog); }
    bool CompletedShown() const { return Shown(Handler().missionCompleteDialog); }
    int32_t Coins() const { return ProgressStore::Instance().GetInt(progress_keys::kPlayerEarning); }
    int HostCalls(const std::string& hook) const {
        // Counts recorded entries equal to the whole hook name, not those that merely contain it.
        return static_cast<int>(std::count(host.calls.begin(), host.calls.end(), hook));
    }

    // ---- what the physics would report ----------------------------------------------------
    // The trailer's hitch point entering the truck's connector trigger.
    void HitchTrailer(GameObject& trailer) { Hitch().OnTriggerEnter(*trailer.FindChild("HitchPoint")); }
    void HitchTrailer(int slot) { HitchTrailer(Trailer(slot)); }
    // The trailer's body collider entering / leaving the delivery zone.
    void EnterZone(GameObject& trailer) { Zone().OnTriggerEnter(*trailer.FindChild("Body")); }
    // Stops every wait in progress for the trailer, even after several entries.
    void LeaveZone(GameObject& trailer) { Zone().OnTriggerExit(*trailer.FindChild("Body")); }
    // Hitches `slot`, drives it into the zone and waits for the delivery.
    void Deliver(int slot) {
        HitchTrailer(slot);
        // Fetched before the wait, since completing the delivery changes the active mission and
        // with it what the slot means.
        GameObject& trailer = Trailer(slot);
        EnterZone(trailer);
        // The extra 0.1 s covers rounding in the summed frame times. The wait is in game time, so
        // this is long enough only at normal clock speed; at a scale of 0.01 the 3 s take 300.
        StepSeconds(Zone().parkingTime + 0.1);
    }

    // References to systems added to the engine in the constructor, usable for as long as the
    // engine lives.
    RecordingHost& host;
    HeadlessAudioSystem& audio;
};

}  // namespace hh::test
