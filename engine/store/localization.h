#pragma once
// Interface texts per language. The languages on offer are fixed ("English",
// "Chinese"); each has a table assets/lang/<language>.json, a JSON object mapping text
// keys to strings. The current language persists by itself in the progress file's
// settings table (never as a progress key).
//
// Tables are read with LoadTables(langDir); a missing, malformed or incomplete table
// throws LocalizationError naming the file and the entry.
//
// The game's screens share one per running engine (Localization::Of), made on first use
// and gone with the engine: a test that builds a fresh engine loads fresh tables.

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace hh {

class Engine;
class ProgressBatch;
class ProgressStore;

class LocalizationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Localization {
public:
    static constexpr const char* kDefaultLanguage = "English";
    static constexpr const char* kSettingName = "language";

    // `store` keeps the current language; nullptr means the process-wide store, looked
    // up at each use (it may be reopened after this object exists).
    explicit Localization(ProgressStore* store = nullptr);

    // The facility the screens of `engine`'s session use.
    static Localization& Of(Engine& engine);

    // Reads every offered language's table from `langDir`. All tables must hold the
    // same keys. Throws LocalizationError.
    void LoadTables(const std::string& langDir);
    bool HasTables() const { return !tables_.empty(); }

    static const std::vector<std::string>& Offered();
    bool IsOffered(const std::string& name) const;

    // Makes `name` the current language and stores the choice; false (and nothing
    // changes) when it is not offered.
    bool SetCurrent(const std::string& name);
    // The same, as part of `batch` (written when the batch commits).
    bool SetCurrent(const std::string& name, ProgressBatch& batch);
    // The stored language, or "English" when none (or an unknown one) is stored.
    std::string Current() const;
    // Goes up by one each time SetCurrent changes the language: screens compare it with
    // the revision their texts were written in and write them again when it moved.
    int Revision() const { return revision_; }

    // The text for `key` in the current language. A key no table knows is a layout
    // mistake: it is logged once and the key itself is shown.
    std::string Get(const std::string& key) const;

private:
    using Table = std::map<std::string, std::string>;
    static Table ReadTable(const std::string& file);
    ProgressStore& Store() const;

    ProgressStore* store_;
    int revision_ = 0;
    std::map<std::string, Table> tables_;
    mutable std::set<std::string> reportedMissing_;  // keys already logged as missing
};

}  // namespace hh
