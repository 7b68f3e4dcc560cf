/*
 * Keeps the sound switch in the progress store and copies it to the listener's volume, so the
 * panel holds no flag of its own. Showing the panel and toggling the sound both end in ShowSound,
 * which reads the store again. The notice row is laid out anew on every late update.
 */
#include "game/menu/menu_settings.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/store/progress_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/widgets/localized_label.h"
#include "game/notices/notice_widget.h"
#include "game/state/progress_keys.h"

namespace hh {

bool MenuSettings::SoundOn() { return ProgressStore::Instance().GetInt(progress_keys::kAudio) == 1; }

void MenuSettings::SetSound(bool on) {
    ProgressStore::Instance().SetInt(progress_keys::kAudio, on ? 1 : 0);
    AudioListener::SetVolume(on ? 1.0f : 0.0f);
}

void MenuSettings::OnEnable() { ShowSound(); }

void MenuSettings::LateUpdate() {
    int shown = 0;
    for (const Handle<NoticeWidget>& w : noticeRow) shown += w && w->Visible();
    // Hidden widgets take no slot. At a spacing of 250, three visible ones stand at -250, 0 and
    // 250, and two at -125 and 125.
    float x = -0.5f * noticeSpacing * static_cast<float>(shown - 1);
    for (const Handle<NoticeWidget>& w : noticeRow) {
        if (!w || !w->Visible()) continue;
        if (RectTransform* r = w->gameObject().GetComponent<RectTransform>()) r->anchoredPosition.x = x;
        x += noticeSpacing;
    }
}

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
