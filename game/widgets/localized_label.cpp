#include "game/widgets/localized_label.h"

#include "engine/store/localization.h"
#include "engine/ui/text.h"

namespace hh {

std::string MenuText(const std::string& key) {
    Localization& loc = Localization::Instance();
    if (!loc.HasTables()) return key;
    return loc.Get(key);
}

void LocalizedLabel::Start() { Refresh(); }

void LocalizedLabel::OnEnable() {
    if (revision_ >= 0 && revision_ != Localization::Instance().Revision()) Refresh();
}

void LocalizedLabel::Update() {
    if (revision_ != Localization::Instance().Revision()) Refresh();
}

void LocalizedLabel::Refresh() {
    revision_ = Localization::Instance().Revision();
    if (Text* t = gameObject().GetComponent<Text>()) t->text = MenuText(key);
}

}  // namespace hh
