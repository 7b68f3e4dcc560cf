#pragma once
// The main menu's settings panel, reached from the main screen's settings control: the
// interface language (a LanguageSwitch), sound on or off, the graphics preset, and the
// publisher notice widgets (e-mail, privacy, more games, erase progress). Each change
// takes effect at once: the language in every text, the sound in the master volume
// (and the "Audio" progress key the gameplay scene's sound buttons use).
//
// Buttons(name): "Sound" toggles the sound, "Close" goes back to the main screen.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class Image;
class LocalizedLabel;
class NoticeWidget;

class MenuSettings : public Component {
public:
    Handle<GameObject> mainScreen;        // shown again by "Close"
    Handle<LocalizedLabel> soundLabel;    // "Sound On" / "Sound Off": the current state
    Handle<Image> soundIcon;
    // Notice buttons in one row, left to right; the ones the host hides leave no gap:
    // the shown ones are centred, `noticeSpacing` apart.
    std::vector<Handle<NoticeWidget>> noticeRow;
    float noticeSpacing = 250.0f;  // canvas units between centres

    void Buttons(const std::string& name);
    static bool SoundOn();  // "Audio" reads 1
    static void SetSound(bool on);

    void OnEnable() override;
    // After the widgets asked the host (they are shown after the panel): closes the
    // row's gaps.
    void LateUpdate() override;

private:
    void ShowSound();
};

}  // namespace hh
