/*
 * Looks words up in the language tables and refills a label's Text when the localization's
 * revision differs from the one it was last written in.
 */
#include "game/widgets/localized_label.h"

#include "engine/core/engine.h"
#include "engine/store/localization.h"
#include "engine/ui/text.h"

namespace hh {

std::string MenuText(const std::string& key) {
    Localization& loc = Localization::Of(Engine::Current());
    if (!loc.HasTables()) return key;
    return loc.Get(key);
}

void LocalizedLabel::Start() { Refresh(); }

void LocalizedLabel::OnEnable() {
    // Before Start the revision is still -1, so the first enabling leaves the filling to Start.
    if (revision_ >= 0 && revision_ != Localization::Of(engine()).Revision()) Refresh();
}

void LocalizedLabel::Update() {
    if (revision_ != Localization::Of(engine()).Revision()) Refresh();
}

void LocalizedLabel::Refresh() {
    revision_ = Localization::Of(engine()).Revision();
    if (Text* t = gameObject().GetComponent<Text>()) t->text = MenuText(key);
}

}  // namespace hh
