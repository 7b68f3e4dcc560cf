#include "game/menu/language_switch.h"

#include "engine/store/localization.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menu/menu_widgets.h"

namespace hh {

const char* LanguageSwitch::OwnName(const std::string& language) {
    if (language == "Chinese") return "中文";
    return "English";
}

bool LanguageSwitch::Choose(const std::string& language) { return Localization::Instance().SetCurrent(language); }

void LanguageSwitch::Start() { Restyle(); }

void LanguageSwitch::Update() {
    if (revision_ != Localization::Instance().Revision()) Restyle();
}

void LanguageSwitch::Restyle() {
    const Localization& loc = Localization::Instance();
    revision_ = loc.Revision();
    const std::string current = loc.Current();
    // The current language is a gold button with dark words; the other is dim.
    auto light = [](Image* face, bool on) {
        if (!face) return;
        face->color = on ? menu_widgets::kGold : glm::vec4(0.16f, 0.20f, 0.30f, 0.85f);
        if (GameObject* label = face->gameObject().FindChild("Label"))
            if (Text* t = label->GetComponent<Text>())
                t->color = on ? glm::vec4(0.08f, 0.09f, 0.14f, 1.0f) : glm::vec4(0.85f, 0.88f, 0.95f, 1.0f);
    };
    light(english.get(), current == "English");
    light(chinese.get(), current == "Chinese");
}

}  // namespace hh
