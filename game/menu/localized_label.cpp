/*
 * Turns a key into words, from a small built-in list or else from the localization tables, and
 * writes them to the Text on the label's own object.
 */
#include "game/menu/localized_label.h"

#include <map>
#include <utility>

#include "engine/store/localization.h"
#include "engine/ui/text.h"

namespace hh {

namespace {

// Menu words the shipped tables do not have yet: key -> (English, Chinese).
const std::map<std::string, std::pair<std::string, std::string>>& MenuWords() {
    static const std::map<std::string, std::pair<std::string, std::string>> words = {
        {"rate_us", {"Rate Us", "给个好评"}},
        {"exit", {"Exit", "退出"}},
    };
    return words;
}

}  // namespace

std::string MenuText(const std::string& key) {
    Localization& loc = Localization::Instance();
    const auto& words = MenuWords();
    // The built-in words win: a table entry with the same key stays hidden while the key is listed
    // above.
    if (auto it = words.find(key); it != words.end())
        return loc.Current() == "Chinese" ? it->second.second : it->second.first;
    // Without tables the key itself is shown.
    if (!loc.HasTables()) return key;
    return loc.Get(key);
}

void LocalizedLabel::Start() { Refresh(); }

void LocalizedLabel::Refresh() {
    if (Text* t = gameObject().GetComponent<Text>()) t->text = MenuText(key);
}

}  // namespace hh
