#pragma once
// The graphics controls of a settings panel: the preset (Auto, Low, Medium, High) and
// the frame cap (30, 60, Off), the current choice of each lit. A press applies at once
// and is remembered in the user settings file (graphics_setting). Auto's button, while
// Auto is the choice, says what it draws with now: "Auto (Low)". Its buttons are named "GraphicsAuto",
// "GraphicsLow", "GraphicsMedium", "GraphicsHigh", "FrameCap30", "FrameCap60" and
// "FrameCapOff".

#include <array>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/graphics_quality.h"
#include "game/state/graphics_setting.h"

namespace hh {

class GameObject;
class Image;
class LocalizedLabel;

class GraphicsSwitch : public Component {
public:
    std::array<Handle<Image>, 4> faces;     // Auto, Low, Medium, High
    std::array<Handle<Image>, 3> capFaces;  // as kFrameCapChoices: 30, 60, off
    Handle<LocalizedLabel> autoLabel;       // the words on Auto's button

    static void Choose(graphics_setting::Choice choice);
    static void ChooseFrameCap(int framesPerSecond);

    // Builds the two rows of buttons into `presetRow` and `capRow` and the switch on
    // `presetRow`. `fontSize`: the buttons' words.
    static GraphicsSwitch& Build(GameObject& presetRow, GameObject& capRow, float fontSize);

    void OnEnable() override;
    void Update() override;  // follows a change made elsewhere (Auto's judge, the command line, a test)

private:
    void Restyle();
    int shownChoice_ = -1, shownPreset_ = -1, shownCap_ = -1;
};

}  // namespace hh
