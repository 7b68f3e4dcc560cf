/*
 * Lights the button of the current language, and does so again whenever Localization's revision
 * differs from the one last drawn, so a change made elsewhere is followed too.
 */
#include "game/menu/language_switch.h"

#include "engine/core/engine.h"
#include "engine/store/localization.h"
#include "engine/ui/image.h"
#include "game/widgets/menu_widgets.h"

namespace hh {

const char* LanguageSwitch::OwnName(const std::string& language) {
    if (language == "Chinese") return "中文";
    // Any name other than "Chinese" gets the English label, an unknown one included.
    return "English";
}

bool LanguageSwitch::Choose(const std::string& language) {
    return Localization::Of(Engine::Current()).SetCurrent(language);
}

void LanguageSwitch::Start() { Restyle(); }

void LanguageSwitch::Update() {
    if (revision_ != Localization::Of(engine()).Revision()) Restyle();
}

void LanguageSwitch::Restyle() {
    const Localization& loc = Localization::Of(engine());
    revision_ = loc.Revision();
    const std::string current = loc.Current();
    menu_widgets::LightChoice(english.get(), current == "English");
    menu_widgets::LightChoice(chinese.get(), current == "Chinese");
}

}  // namespace hh
