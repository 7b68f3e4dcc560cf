#pragma once
// The gameplay scene's controller, on the scene object named "GameHandler".
//
// Scene start (Start): the help overlay when entered from the menu, normal speed, the
// mission activated, the selected truck created at the mission's spawn point with the
// traffic spawner riding on it, the follow camera on the truck, the sound setting
// applied. Every frame while `is_time_start` is set, one countdown step (Timer). The
// delivery zone calls SetNextMission once per delivery; the truck's collision rules
// call PlayPedestrainVoices; the pause and sound buttons call Buttons and
// OnclickSoundOn / OnclickSoundOf.
//
// The countdown reads the scaled game clock in whole seconds. A minute rolls over in
// place of its zero second, so a minute of the countdown lasts 59 seconds and mm:00 is
// never shown once counting has begun. At 00:10 the display turns red and starts one
// endless blink that stays for the rest of the scene.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class AudioSource;
class FollowCamera;
class MissionHandler;
class Text;

class GameHandler : public Component {
public:
    static constexpr const char* kObjectName = "GameHandler";
    static constexpr const char* kTruckTemplateStem = "RigAssets/Voltrak";

    // ---- scene layout -----------------------------------------------------------------
    std::vector<Handle<GameObject>> missions;     // one per mission number; hidden until activated
    std::vector<Handle<GameObject>> spwanPoints;  // truck start place per mission number
    std::vector<AudioClipRef> maleAudioClips;
    std::vector<AudioClipRef> femaleAudioClips;
    Handle<AudioSource> audioSource;  // plays the pedestrian voices

    // ---- countdown --------------------------------------------------------------------
    Handle<Text> mission_time_text;  // the countdown display

    // ---- scene layout -----------------------------------------------------------------
    Handle<GameObject> pauseDialog;
    Handle<MissionHandler> missionHandler;  // the active mission's
    Handle<FollowCamera> rigCam;
    Handle<GameObject> selectedTruck;       // created at scene start
    Handle<GameObject> trafficSpwaner;
    Handle<GameObject> missionCompleteDialog;
    Handle<GameObject> missionFailedDialog;
    // Shows the failed panel with the text under `reasonKey`; the scene wires it to the
    // panel (the rules of a level know nothing of how the panel looks).
    std::function<void(const std::string& reasonKey)> onMissionFailed;
    Handle<GameObject> helpDialog;
    Handle<GameObject> SoundON;  // shown while sound is off
    Handle<GameObject> SoundOF;  // shown while sound is on

    // Activates missions[mission_no]: clears the hitch and delivery flags, spawns the
    // trailers, shows the time limit and puts the countdown in its waiting state.
    void GetDataFromActiveMission();
    // seconds_prefix for `temp_seconds`, minutes_prefix for `minutes`.
    void CalculatePrefix(int32_t temp_seconds);
    // One countdown step.
    void Timer();
    // Starts the countdown (the hitch does, on coupling a trailer).
    void StartCountdown() { is_time_start = true; }
    // Whether a countdown step runs every frame.
    bool CountdownRunning() const { return is_time_start; }
    // Sets the time left and runs the countdown from it.
    void RunCountdownFrom(int32_t minutesLeft, int32_t secondsLeft);
    // Delivery bookkeeping: completed panel, reward, level unlock, next mission.
    void SetNextMission();
    // Fails the mission: time up, water, a truck lost off the map. A panel already shown
    // stays as it is.
    void FailMission(const std::string& reasonKey);
    // "Male" picks the male voices, anything else the female ones.
    void PlayPedestrainVoices(const std::string& gender);
    void Buttons(const std::string& name);
    void OnclickSoundOn();
    void OnclickSoundOf();

    void Start() override;
    void Update() override;

private:
    void ShowDisplay(int32_t shownSeconds);

    // The countdown's state.
    bool is_time_start = true;      // a countdown step runs every frame
    bool pick_current_time = true;  // the next step takes a fresh reference time
    int32_t current_time = 0;       // whole seconds of game time when `seconds` was valid
    int32_t minutes = 0;            // whole minutes left
    int32_t seconds = 0;            // seconds left at current_time
    std::string minutes_prefix;     // "0" or empty
    std::string seconds_prefix;     // "0" or empty

    GameObject* SpawnTruck();

    bool blinking_ = false;  // the 00:10 blink has started (it is never undone in the scene)
};

}  // namespace hh
