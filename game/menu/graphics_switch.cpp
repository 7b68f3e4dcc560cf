/*
 * Builds the two rows of choice buttons and keeps the lit ones in step with graphics_setting,
 * which holds the real values. A press writes to the setting and touches no button. Update then
 * finds that the values differ from those last drawn and calls Restyle, so a press and a change
 * from elsewhere take the same path.
 */
#include "game/menu/graphics_switch.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/widgets/localized_label.h"
#include "game/widgets/menu_widgets.h"

namespace hh {

using graphics_setting::Choice;

void GraphicsSwitch::Choose(Choice choice) { graphics_setting::Choose(choice); }

void GraphicsSwitch::ChooseFrameCap(int framesPerSecond) { graphics_setting::SetFrameCap(framesPerSecond); }

GraphicsSwitch& GraphicsSwitch::Build(GameObject& presetRow, GameObject& capRow, float fontSize) {
    using menu_widgets::ButtonBox;
    GraphicsSwitch& sw = presetRow.AddComponent<GraphicsSwitch>();
    const glm::vec4 grey = menu_widgets::palette::kGrey;
    struct Face {
        const char* name;
        Choice choice;
        // The x values are centres, worked out from the widths to leave 8 between neighbours: Auto
        // covers -244 to -74 and Low starts at -66. A changed width means moving the others too.
        float width, x;
    };
    // Auto's button is the wide one: it also says what it draws with.
    const Face presets[] = {{"GraphicsAuto", Choice::Auto, 170.0f, -159.0f},
                            {"GraphicsLow", Choice::Low, 90.0f, -21.0f},
                            {"GraphicsMedium", Choice::Medium, 90.0f, 77.0f},
                            {"GraphicsHigh", Choice::High, 90.0f, 175.0f}};
    // The rows of presets must stay in the order of the Choice values, because Restyle lights
    // faces[i] when i equals the choice cast to int.
    for (int i = 0; i < 4; ++i) {
        // Copied out so that the press handler holds its own value; presets is gone once Build
        // returns.
        const Choice choice = presets[i].choice;
        GameObject& b = ButtonBox(presetRow, presets[i].name, {0.5f, 0.5f}, {presets[i].width, 56}, {presets[i].x, 0.0f},
                                  grey, graphics_setting::ChoiceKey(choice), [choice] { Choose(choice); });
        b.FindChild("Label")->GetComponent<Text>()->fontSize = fontSize;
        menu_widgets::ChoiceTick(b);
        sw.faces[i] = Handle<Image>(b.GetComponent<Image>());
        if (choice == Choice::Auto)
            sw.autoLabel = Handle<LocalizedLabel>(b.FindChild("Label")->GetComponent<LocalizedLabel>());
    }
    const char* capNames[] = {"FrameCap30", "FrameCap60", "FrameCapOff"};
    const char* capKeys[] = {"frame_cap_30", "frame_cap_60", "frame_cap_off"};
    for (int i = 0; i < 3; ++i) {
        const int cap = kFrameCapChoices[i];
        GameObject& b = ButtonBox(capRow, capNames[i], {0.5f, 0.5f}, {96, 56}, {-100.0f + 100.0f * i, 0.0f}, grey,
                                  capKeys[i], [cap] { ChooseFrameCap(cap); });
        b.FindChild("Label")->GetComponent<Text>()->fontSize = fontSize;
        menu_widgets::ChoiceTick(b);
        sw.capFaces[i] = Handle<Image>(b.GetComponent<Image>());
    }
    return sw;
}

void GraphicsSwitch::OnEnable() { Restyle(); }

void GraphicsSwitch::Update() {
    // The preset is compared as well as the choice: under Auto the choice stays the same while the
    // preset drawn with may change, and the label names that preset.
    if (static_cast<int>(graphics_setting::GetChoice()) != shownChoice_ ||
        static_cast<int>(graphics_setting::Get()) != shownPreset_ || graphics_setting::FrameCap() != shownCap_)
        Restyle();
}

void GraphicsSwitch::Restyle() {
    shownChoice_ = static_cast<int>(graphics_setting::GetChoice());
    shownPreset_ = static_cast<int>(graphics_setting::Get());
    shownCap_ = graphics_setting::FrameCap();
    for (int i = 0; i < static_cast<int>(faces.size()); ++i) menu_widgets::LightChoice(faces[i].get(), i == shownChoice_);
    for (int i = 0; i < static_cast<int>(capFaces.size()); ++i)
        menu_widgets::LightChoice(capFaces[i].get(), kFrameCapChoices[i] == shownCap_);
    if (LocalizedLabel* label = autoLabel.get()) {
        // Auto chosen says what it draws with: "Auto (Low)".
        label->key = graphics_setting::GetChoice() == graphics_setting::Choice::Auto
                         ? std::string("graphics_auto_") + PresetName(graphics_setting::Get())
                         : std::string("graphics_auto");
        label->Refresh();
    }
}

}  // namespace hh
