#pragma once
// The pause menu and the control settings panel of the gameplay screen, on the
// gameplay canvas (1280×720 canvas units), both hidden:
//
//   "GamePausedDialog"  a shade over the game and its background "BackGround" (starting
//                       at scale 0.3): the title, then "Resume", "Settings", "BuyFuel",
//                       "Restart" and "GoToMenu" one under the other
//   "SettingsDialog"    a lighter shade over the pause menu and its "BackGround": the
//                       title, the row "Options" with the highlighter "HighLighter"
//                       behind the options "Steering" (x −170), "Buttons" (0) and
//                       "Accelerometer" (180), and "Ok"
//
// Each button calls its panel's Buttons with its own name. Texts come from the
// localisation tables in the current language.

#include "engine/core/handle.h"
#include "game/scenes/scene_panel.h"

namespace hh {

class Button;
class GameObject;
class GamePausedDialog;
class SettingsDialog;

struct PausePanels {
    ScenePanel<GamePausedDialog> pause;  // "GamePausedDialog"
    Handle<Button> resumeButton;
    ScenePanel<SettingsDialog> settings;  // "SettingsDialog"
};

// Adds both panels as the next children of `canvas` (the settings panel drawn over
// the pause menu).
PausePanels BuildPausePanels(GameObject& canvas);

}  // namespace hh
