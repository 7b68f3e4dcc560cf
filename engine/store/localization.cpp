/*
 * Loads one text table per offered language, checks that the tables agree on their keys, and looks
 * texts up by key. The chosen language is not held here: it is read back from the progress store
 * at each lookup, so a change shows at the next Get with no reload. LoadTables has to succeed
 * before Get can return real texts; until then each key comes back as itself.
 */
#include "engine/store/localization.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/store/progress_store.h"
#include "engine/store/strict_json.h"

namespace hh {

namespace {

const char* JsonTypeName(const nlohmann::json& v) { return v.type_name(); }

}  // namespace

Localization::Localization(ProgressStore* store) : store_(store) {}

Localization& Localization::Of(Engine& engine) { return engine.Session<Localization>(); }

ProgressStore& Localization::Store() const { return store_ ? *store_ : ProgressStore::Instance(); }

// Each name serves as the table's file name and as the value stored in the settings, so renaming
// one needs its file renamed too, and a choice saved under the old name reads as the default.
const std::vector<std::string>& Localization::Offered() {
    static const std::vector<std::string> languages{"English", "Chinese"};
    return languages;
}

bool Localization::IsOffered(const std::string& name) const {
    const auto& offered = Offered();
    return std::find(offered.begin(), offered.end(), name) != offered.end();
}

bool Localization::SetCurrent(const std::string& name) {
    if (!IsOffered(name)) return false;
    // Compared before the write, because Current() reads the store and would already return the
    // new name after it. Choosing the same language again leaves the revision alone.
    if (Current() != name) ++revision_;
    Store().SetSetting(kSettingName, name);
    return true;
}

bool Localization::SetCurrent(const std::string& name, ProgressBatch& batch) {
    if (!IsOffered(name)) return false;
    // Current() reads the store, not the batch, so it returns the old language until the batch
    // commits.
    batch.SetSetting(kSettingName, name);
    return true;
}

std::string Localization::Current() const {
    auto stored = Store().GetSetting(kSettingName);
    // A stored name that is not offered is passed over but left in the store.
    if (stored && IsOffered(*stored)) return *stored;
    return kDefaultLanguage;
}

std::string Localization::Get(const std::string& key) const {
    auto table = tables_.find(Current());
    if (table != tables_.end()) {
        auto text = table->second.find(key);
        if (text != table->second.end()) return text->second;
    }
    // The set holds keys only, not languages, so a key logged under one language stays silent
    // under another.
    if (reportedMissing_.insert(key).second)
        DebugLog::Write("No interface text for \"" + key + "\" in " + Current());
    return key;
}

Localization::Table Localization::ReadTable(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LocalizationError(file + ": cannot open the text table");
    std::stringstream buf;
    buf << in.rdbuf();

    nlohmann::json doc;
    try {
        doc = ParseStrictJson(buf.str(), file);
    } catch (const StrictJsonError& e) {
        // Parse errors are rethrown so that callers have one exception type to catch.
        throw LocalizationError(e.what());
    }
    if (!doc.is_object())
        throw LocalizationError(file + ": must be an object of text keys to strings, found " +
                                std::string(JsonTypeName(doc)));
    Table table;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // The type check must come first: get_ref throws the JSON library's own exception on a
        // value that is not a string.
        if (!it.value().is_string())
            throw LocalizationError(file + ": entry \"" + it.key() + "\" must be a string, found " +
                                    std::string(JsonTypeName(it.value())));
        // An empty text would leave a blank button or label.
        if (it.value().get_ref<const std::string&>().empty())
            throw LocalizationError(file + ": entry \"" + it.key() + "\" is an empty text");
        table[it.key()] = it.value().get<std::string>();
    }
    return table;
}

void Localization::LoadTables(const std::string& langDir) {
    // Filled locally and moved into tables_ at the end, so a throw on the way leaves the earlier
    // tables in use.
    std::map<std::string, Table> loaded;
    std::map<std::string, std::string> files;
    for (const auto& language : Offered()) {
        std::string file = (std::filesystem::path(langDir) / (language + ".json")).string();
        loaded[language] = ReadTable(file);
        files[language] = file;
    }
    // Every table must know every key, or a screen would show a raw key in one language.
    // Each table is held against the default language's. A table that only lacks keys
    // the other has is the one at fault, whichever of the two it is; when each has a
    // key the other lacks (a key misspelt in one of them), both are named.
    const auto firstMissing = [](const Table& from, const Table& in) -> const std::string* {
        // Maps iterate in key order, so the alphabetically first missing key is the one named. The
        // pointer refers into the table itself; null means nothing is missing.
        for (const auto& entry : from)
            if (!in.count(entry.first)) return &entry.first;
        return nullptr;
    };
    const Table& reference = loaded[kDefaultLanguage];
    const std::string& referenceFile = files[kDefaultLanguage];
    for (const auto& [language, table] : loaded) {
        if (language == kDefaultLanguage) continue;
        // With "play" and "quit" in the reference and only "play" here, lacks is "quit",
        // referenceLacks is null, and this table's file is blamed. If this table has "qiut"
        // instead of "quit", both are set and the last branch names both.
        const std::string* lacks = firstMissing(reference, table);       // in the reference only
        const std::string* referenceLacks = firstMissing(table, reference);  // in this table only
        if (lacks && !referenceLacks)
            throw LocalizationError(files[language] + ": entry \"" + *lacks + "\" is missing (" + referenceFile +
                                    " has it)");
        if (referenceLacks && !lacks)
            throw LocalizationError(referenceFile + ": entry \"" + *referenceLacks + "\" is missing (" +
                                    files[language] + " has it)");
        if (lacks && referenceLacks)
            throw LocalizationError(referenceFile + ": entry \"" + *lacks + "\" is not in " + files[language] +
                                    ", which has \"" + *referenceLacks +
                                    "\" in its place: the key is misspelt in one of the two files");
    }
    tables_ = std::move(loaded);
}

}  // namespace hh
