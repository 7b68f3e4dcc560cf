#include "game/menu/menu_settings.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/store/progress_store.h"
#include "engine/ui/image.h"
#include "game/menu/localized_label.h"
#include "game/state/progress_keys.h"

namespace hh {

bool MenuSettings::SoundOn() { return ProgressStore::Instance().GetInt(progress_keys::kAudio) == 1; }

void MenuSettings::SetSound(bool on) {
    ProgressStore::Instance().SetInt(progress_keys::kAudio, on ? 1 : 0);
    AudioListener::SetVolume(on ? 1.0f : 0.0f);
}

void MenuSettings::OnEnable() { ShowSound(); }

void MenuSettings::Buttons(const std::string& name) {
    if (name == "Sound") {
        SetSound(!SoundOn());
        ShowSound();
    } else if (name == "Close") {
        if (GameObject* main = mainScreen.get()) main->SetActive(true);
        gameObject().SetActive(false);
    }
}

void MenuSettings::ShowSound() {
    const bool on = SoundOn();
    if (LocalizedLabel* l = soundLabel.get()) {
        l->key = on ? "sound_on" : "sound_off";
        l->Refresh();
    }
    if (Image* i = soundIcon.get()) i->icon = on ? "sound_on" : "sound_off";
}

}  // namespace hh
