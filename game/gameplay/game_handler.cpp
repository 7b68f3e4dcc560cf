/*
 * Runs one driving scene from truck spawn to delivery. Start activates the mission chosen by
 * GameManager's mission_no, then spawns the truck that the camera and the traffic follow. The
 * mission's time limit waits on the display until StartCountdown or RunCountdownFrom sets
 * is_time_start; from then on Update steps Timer each frame, which either redraws the time left or
 * fails the mission. SetNextMission closes a delivery, moves mission_no on and goes through the
 * same activation again, so missions follow one another without a new truck.
 */
#include "game/gameplay/game_handler.h"

// Sections: scene start · missions · countdown · controls

#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/engine_sound.h"
#include "engine/audio/audio_source.h"
#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/store/progress_store.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "game/gameplay/mission_handler.h"
#include "game/gameplay/truck_controller.h"
#include "game/services/ad_manager.h"
#include "game/state/earnings.h"
#include "game/state/game_manager.h"
#include "game/state/progress_keys.h"
#include "game/state/sound_assets.h"
#include "vehiclekit/engine_sound_driver.h"
#include "vehiclekit/follow_camera.h"

namespace hh {

namespace {

// A handle whose object is unset or gone is skipped, so callers pass panels without testing them
// first.
void Show(const Handle<GameObject>& go, bool shown) {
    if (GameObject* g = go.get()) g->SetActive(shown);
}

constexpr float kBlinkSeconds = 1.0f;  // one fade of the 00:10 blink
const glm::vec3 kWarningRed{1.0f, 0.0f, 0.0f};

}  // namespace

// ---- scene start ----------------------------------------------------------------------

void GameHandler::Start() {
    GameManager& gm = GameManager::Instance();
    // The flag is used up here: starting the scene again without passing through the menu does not
    // bring the help back.
    if (gm.isFromMainMenu) {
        Show(helpDialog, true);
        gm.isFromMainMenu = false;
    }
    engine().clock.timeScale = 1.0;
    gm.isGamePlay = true;

    GetDataFromActiveMission();

    DebugLog::Write("Selected truck: " + std::to_string(gm.vehicle_number));
    GameObject* truck = SpawnTruck();
    selectedTruck = Handle<GameObject>(truck);

    if (truck) {
        if (GameObject* traffic = trafficSpwaner.get()) {
            // Placed on the truck before being parented and switched on last, so the spawner is
            // already riding in the right place when it becomes active.
            traffic->SetPosition(truck->Position());
            traffic->SetParent(truck, true);
            traffic->SetActive(true);
        }
        if (!rigCam) rigCam = Handle<FollowCamera>(engine().FindObjectOfType<FollowCamera>());
        if (FollowCamera* cam = rigCam.get()) cam->SetTarget(truck);
    }

    // Only a stored 1 means sound on; any other value mutes. The setting is applied here but not
    // written back.
    if (ProgressStore::Instance().GetInt(progress_keys::kAudio) == 1) {
        AudioListener::SetVolume(1.0f);
        Show(SoundON, false);
        Show(SoundOF, true);
    } else {
        AudioListener::SetVolume(0.0f);
        Show(SoundON, true);
        Show(SoundOF, false);
    }
}

GameObject* GameHandler::SpawnTruck() {
    const GameManager& gm = GameManager::Instance();
    // vehicle_number counts from 0 and the template names from 1: vehicle 0 loads
    // "RigAssets/Voltrak1".
    std::string path = kTruckTemplateStem + std::to_string(gm.vehicle_number + 1);
    if (!engine().templates.Has(path)) {
        // A truck index no template matches (a damaged save): play on with the first
        // truck, which every player owns.
        DebugLog::Write("GameHandler: no truck template " + path + "; using the first truck");
        path = std::string(kTruckTemplateStem) + "1";
    }

    glm::vec3 position(0.0f);
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    const int32_t mission = gm.mission_no;
    // Null both for a mission number outside the list and for an entry whose object is gone;
    // either case falls back to the first point.
    const GameObject* spawn =
        (mission >= 0 && static_cast<size_t>(mission) < spwanPoints.size()) ? spwanPoints[size_t(mission)].get()
                                                                            : nullptr;
    if (!spawn && !spwanPoints.empty()) {
        DebugLog::Write("GameHandler: no spawn point for mission " + std::to_string(mission) +
                        "; using the first one");
        spawn = spwanPoints.front().get();
    }
    // Tested again because the first point may be gone too. The truck then starts at the origin,
    // unrotated.
    if (spawn) {
        position = spawn->Position();
        rotation = spawn->Rotation();
    }

    GameObject* truck = engine().Instantiate(path, position, rotation);
    if (truck && !truck->GetComponent<TruckController>()) truck->AddComponent<TruckController>();
    // The player's truck is heard; the garage's display trucks stay silent.
    if (truck && !truck->GetComponent<EngineSound>()) {
        truck->AddComponent<EngineSound>([](EngineSound& s) { s.clip = LoadSound("engine_loop.wav"); });
        truck->AddComponent<EngineSoundDriver>();
    }
    return truck;
}

// ---- missions ---------------------------------------------------------------------------

void GameHandler::GetDataFromActiveMission() {
    GameManager& gm = GameManager::Instance();
    gm.isTrailerAttach = false;
    gm.isMissionDone = false;

    const int32_t mission = gm.mission_no;
    GameObject* missionObject =
        (mission >= 0 && static_cast<size_t>(mission) < missions.size()) ? missions[size_t(mission)].get() : nullptr;
    // Emptied first, so a mission number without an object cannot leave the previous mission's
    // handler in place.
    missionHandler = Handle<MissionHandler>();
    if (missionObject) {
        missionObject->SetActive(true);
        missionHandler = Handle<MissionHandler>(missionObject->GetComponent<MissionHandler>());
    }
    if (MissionHandler* handler = missionHandler.get()) {
        handler->ActivateMission();
        minutes = handler->minutes;
        seconds = handler->seconds;
    } else {
        DebugLog::Write("GameHandler: no mission " + std::to_string(mission) + " in the scene");
        // With 0:00 the countdown still waits, but its first step once started goes straight to
        // time up.
        minutes = 0;
        seconds = 0;
    }

    // Needs `minutes` already set, since the minutes prefix is taken from the field: 2 minutes and
    // 5 seconds show as "02:05".
    CalculatePrefix(seconds);
    ShowDisplay(seconds);
    is_time_start = false;
    current_time = 0;
}

void GameHandler::SetNextMission() {
    GameManager& gm = GameManager::Instance();
    Show(missionCompleteDialog, true);
    if (Text* display = mission_time_text.get()) display->text.clear();
    minutes = 0;
    seconds = 0;
    current_time = 0;
    // Activation does not set this flag, so it must be set here. Otherwise the next mission would
    // count from current_time 0: with the clock at 300, a 45 second limit would give 45 + 0 - 300
    // = -255.
    pick_current_time = true;

    const int32_t mission = gm.mission_no;
    if (mission >= 0 && static_cast<size_t>(mission) < missions.size()) Show(missions[size_t(mission)], false);

    // The reward and the unlock are one batch: a crash between them would pay the
    // reward and leave the next level shut, to be paid again on a replay.
    ProgressBatch delivery;
    AddToEarnings(delivery, gm.mission_reward);

    // The last mission: nothing further to unlock or activate. The countdown goes on
    // stepping with zero values and, the mission being done, never fails.
    if (mission >= static_cast<int32_t>(missions.size()) - 1) return;

    const int32_t unlocked = delivery.GetInt(progress_keys::kLevelLocked);
    // Only the newest open level unlocks another. With 3 stored, delivering mission 3 stores 4,
    // while replaying mission 1 leaves 3.
    if (mission == unlocked) delivery.SetInt(progress_keys::kLevelLocked, unlocked + 1);
    delivery.Commit();

    // Must come before the activation, which reads mission_no to choose the mission.
    gm.mission_no = mission + 1;
    GetDataFromActiveMission();
}

// ---- countdown --------------------------------------------------------------------------

void GameHandler::Update() {
    if (is_time_start) Timer();
}

void GameHandler::RunCountdownFrom(int32_t minutesLeft, int32_t secondsLeft) {
    minutes = minutesLeft;
    seconds = secondsLeft;
    // Makes the next step count from the current second; with an old reference, the time passed
    // since then would be taken off the new value.
    pick_current_time = true;
    is_time_start = true;
}

void GameHandler::CalculatePrefix(int32_t temp_seconds) {
    seconds_prefix = temp_seconds < 10 ? "0" : "";
    minutes_prefix = minutes < 10 ? "0" : "";
}

void GameHandler::ShowDisplay(int32_t shownSeconds) {
    if (Text* display = mission_time_text.get())
        display->text = minutes_prefix + std::to_string(minutes) + ":" + seconds_prefix + std::to_string(shownSeconds);
}

// `seconds` and current_time stay fixed between minute changes and the time left is worked out
// afresh from the clock, so frame rate does not affect it. From 2:30 started at clock 100.7, the
// reference is 100; at 112 the step shows 02:18, and at 130 nothing remains, so it becomes 01:59
// with 130 as the new reference.
void GameHandler::Timer() {
    const auto now = static_cast<int32_t>(std::trunc(engine().clock.time));
    if (pick_current_time) {
        current_time = now;
        pick_current_time = false;
    }
    int32_t remaining = seconds + current_time - now;

    if (minutes > 0 || remaining >= 1) {
        if (remaining == 0) {
            current_time = now;
            minutes -= 1;
            seconds = 59;
            remaining = 59;
        }
        CalculatePrefix(remaining);
        ShowDisplay(remaining);
        // The minutes test keeps 01:10 from setting off the warning.
        if (remaining == 10 && minutes == 0) {
            if (Text* display = mission_time_text.get()) {
                // Keeps the current alpha, which the running blink is changing; only the colour is
                // replaced.
                display->color = glm::vec4(kWarningRed, display->color.a);
                // One endless blink for the scene: this branch holds on every frame of
                // the second that shows 00:10, and on 00:10 of every later mission.
                if (!blinking_) {
                    blinking_ = true;
                    ui::FadeAlpha(engine(), display->gameObject(), 0.0f, kBlinkSeconds).PingPong();
                }
            }
        }
        return;
    }

    // Time is up: the display reads 00:00 and the failed panel says so. Asking again
    // every frame for an already shown panel changes nothing.
    if (GameManager::Instance().isMissionDone) return;
    if (Text* display = mission_time_text.get()) display->text = "00:00";
    FailMission("failed_time_up");
}

void GameHandler::FailMission(const std::string& reasonKey) {
    // Calling an empty std::function throws, so a scene that wired no panel ignores the failure.
    if (onMissionFailed) onMissionFailed(reasonKey);
}

// ---- controls ---------------------------------------------------------------------------

void GameHandler::Buttons(const std::string& name) {
    if (name == "Pause") {
        ADManager::Instance().ShowPause();
        Show(pauseDialog, true);
    }
}

void GameHandler::OnclickSoundOn() {
    Show(SoundON, false);
    Show(SoundOF, true);
    // Stored as well as applied, so the next Start finds the same choice.
    ProgressStore::Instance().SetInt(progress_keys::kAudio, 1);
    AudioListener::SetVolume(1.0f);
}

void GameHandler::OnclickSoundOf() {
    Show(SoundON, true);
    Show(SoundOF, false);
    ProgressStore::Instance().SetInt(progress_keys::kAudio, 0);
    AudioListener::SetVolume(0.0f);
}

void GameHandler::PlayPedestrainVoices(const std::string& gender) {
    const std::vector<AudioClipRef>& voices = gender == "Male" ? maleAudioClips : femaleAudioClips;
    // An empty list has no valid index to draw, so the call stays silent.
    if (voices.empty()) return;
    AudioSource* source = audioSource.get();
    if (!source) return;
    const int index = Random::Range(0, static_cast<int>(voices.size()));
    source->clip = voices[static_cast<size_t>(index)];
    source->Play();  // cuts off a voice still playing
}

}  // namespace hh
