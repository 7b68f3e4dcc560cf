#pragma once
// The control settings panel, opened over the pause menu: how the truck is steered,
// with the on-screen wheel ("Steering"), the on-screen left/right buttons ("Buttons")
// or by tilting the device ("Accelerometer"), and "Ok" to close it. The graphics preset
// and frame cap rows below them are the menu's own (game/menu/graphics_switch.h).
//
// The choice goes straight into the vehicle kit settings (process-wide, never saved:
// a restarted or later game keeps it, a new start of the program begins with the kit's
// default); the on-screen controls follow it from the next frame.
//
// "BackingAssist" turns the trailer-backing assist on and off (kept like the steering
// style); its label says which, with backingAssistOnText or backingAssistOffText.
//
// A highlighter sits behind the chosen option, at x = −170, 0 or 180 in its parent
// panel. The first showing in a scene places it for the style in force; every style
// button moves it. While the game runs (time scale above 0.5) it slides there over
// 0.25 s; over the paused game it jumps there at once.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class RectTransform;
class Text;

class SettingsDialog : public Component {
public:
    static constexpr float kSteeringX = -170.0f;
    static constexpr float kButtonsX = 0.0f;
    static constexpr float kAccelerometerX = 180.0f;
    static constexpr float kSlideSeconds = 0.25f;

    Handle<RectTransform> backGroundRectTrans;  // the panel's background
    Handle<RectTransform> highLighter;          // behind the chosen option
    std::vector<Handle<RectTransform>> controllersPosition;  // the option places, if the layout gives them
    Handle<Text> backingAssistLabel;
    std::string backingAssistOnText = "Trailer backing assist: on";
    std::string backingAssistOffText = "Trailer backing assist: off";

    // "Steering", "Buttons", "Accelerometer": place the highlighter, then write the
    // steering-wheel flag and the accelerometer flag. "Ok": hide the panel at once.
    // Other names are ignored.
    void Buttons(const std::string& name);

    void OnEnable() override;

private:
    void PlaceHighlighter(float x);
    void ShowBackingAssist();

    bool placed_ = false;  // the first showing placed the highlighter
};

}  // namespace hh
