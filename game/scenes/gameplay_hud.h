#pragma once
// The gameplay screen's interface, built on one canvas for 1280×720 canvas units:
//
//   top centre   the countdown ("MissionTime", big, outlined) on a dark plate; the
//                objective banner ("ObjectiveDialog") below it, shown, opacity 0
//   top left     the pause button "Pause" and the sound buttons "SoundON" (shown while
//                sound is off) and "SoundOF" (shown while sound is on) on one spot; the
//                fuel button "Fuel" under them, and the fuel gauge "FuelGauge" right of it
//   panels       all hidden: "MissionCompletedDialog" (opacity 0; youEarnedText,
//                timeText; buttons "Next", "GoToMenu", "WatchVideoAd"),
//                "MissionFailedDialog" (background "BackGround" starting at scale 0.3;
//                buttons "Restart", "GoToMenu", "WatchVideoAd"), the pause menu
//                "GamePausedDialog" and its "SettingsDialog" (see pause_panels.h),
//                "HelpDialog" (the animated how-to-play overlay, HowToPlay),
//                "FuelDialog", "RewardedAdDialog" (the free-cash offer) and
//                "VidoeAdNotAvailableDialog" on top (see economy_panels.h)
//
// Texts come from the localisation tables in the current language; numbers and times
// are filled in by the components. Each panel button calls its panel's Buttons with
// the button's own name. Escape, gamepad Start and the window losing focus open the
// pause menu (PauseShortcuts, on the canvas). The pause and sound buttons need the
// scene's GameHandler:
// ConnectGameplayHud binds them and hands the handler its interface fields.

#include "engine/core/handle.h"
#include "game/scenes/economy_panels.h"
#include "game/scenes/scene_panel.h"

namespace hh {

class Button;
class GameHandler;
class FuelGauge;
class GameObject;
class HowToPlay;
class MissionCompletedDialog;
class MissionFailedDialog;
class GamePausedDialog;
class ObjectiveDialog;
class PauseShortcuts;
class SettingsDialog;
class Scene;
class Text;

struct GameplayHud {
    Handle<GameObject> canvas;
    Handle<Text> countdown;  // GameHandler's mission_time_text
    Handle<Button> pauseButton;
    Handle<Button> soundOnButton;   // object "SoundON"
    Handle<Button> soundOffButton;  // object "SoundOF"
    // Each panel by its root object and the component on it that runs it.
    ScenePanel<MissionCompletedDialog> completed;  // "MissionCompletedDialog"
    ScenePanel<MissionFailedDialog> failed;        // "MissionFailedDialog"
    ScenePanel<ObjectiveDialog> objective;         // "ObjectiveDialog"
    ScenePanel<GamePausedDialog> pause;            // "GamePausedDialog"
    ScenePanel<SettingsDialog> settings;           // "SettingsDialog"
    Handle<PauseShortcuts> pauseShortcuts;
    ScenePanel<HowToPlay> help;                    // "HelpDialog"
    Handle<Button> fuelButton;
    Handle<FuelGauge> fuelGauge;
    FuelPanel fuel;                           // "FuelDialog"
    FreeCashOffer freeCash;                   // "RewardedAdDialog"
    VideoNotice videoNotice;                  // shown by the "watch a video" controls
};

// Builds the interface as new root objects of `scene`. Call it inside the scene's build
// (a build batch), so the panels' components wake with their fields set. Loads the
// interface texts first if nobody has yet (throws LocalizationError on a bad table).
GameplayHud BuildGameplayHud(Scene& scene);

// Binds the pause and sound buttons (and the pause shortcuts) to `handler` and sets its mission_time_text,
// pauseDialog, missionCompleteDialog, missionFailedDialog, helpDialog, SoundON and
// SoundOF.
void ConnectGameplayHud(const GameplayHud& hud, GameHandler& handler);

}  // namespace hh
