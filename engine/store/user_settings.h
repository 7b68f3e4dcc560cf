#pragma once
// Settings that are not progress: the window's size and place, the graphics quality,
// the desktop host's answers. They live in a small JSON object, `settings.json`, in the
// configuration folder (FolderFor) and never among the progress keys, so losing this
// file costs the player nothing they earned.
//
// Every change is written at once and atomically (a temporary file, flushed, then
// renamed over the old one). A file that cannot be parsed is kept aside as
// `settings.json.corrupt-YYYYMMDD-HHMMSS` and the defaults are used; a folder that
// cannot be written keeps the settings in memory with one warning line.
//
// The process-wide settings are memory-only until the application calls `Open`, so
// tests and headless runs never touch the player's file.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hh {

class UserSettings {
public:
    static constexpr const char* kFileName = "settings.json";

    // The folder the settings file belongs in: a folder given with --data-dir keeps them
    // beside the progress (everything of that player in one place); otherwise
    // DefaultConfigDir(). A settings file an older version left in the default data
    // folder is moved there on first use (kept where it is if it cannot be moved).
    static std::string FolderFor(const std::string& dataDir);
    // $XDG_CONFIG_HOME/hitchhaul, else $HOME/.config/hitchhaul (a relative
    // XDG_CONFIG_HOME is ignored); empty if neither is set.
    static std::string DefaultConfigDir();

    // The process-wide settings.
    static UserSettings& Current();
    // Replaces the process-wide settings with the file in `dataDir` (empty: memory only).
    static UserSettings& Open(const std::string& dataDir);
    // Replaces the process-wide settings with fresh in-memory ones.
    static UserSettings& OpenInMemory();

    // Settings kept in `file`; an empty path keeps them in memory.
    explicit UserSettings(std::string file = {});

    std::optional<std::string> GetString(std::string_view key) const;
    // A whole number that fits an int; anything else (text, 1.5, 1e12) reads as missing.
    std::optional<int> GetInt(std::string_view key) const;
    void SetString(std::string_view key, std::string value);
    void SetInt(std::string_view key, int value);
    void Remove(std::string_view key);

    const std::string& Path() const { return path_; }  // empty when in memory
    // The one line the player was told when the file was opened or written (empty if none).
    const std::string& Notice() const { return notice_; }

private:
    void Load();
    void Save();
    void Warn(const std::string& line);

    std::string path_;
    nlohmann::json values_ = nlohmann::json::object();
    std::string notice_;
    bool warnedWrite_ = false;
    bool inMemoryOnly_ = false;  // the path names no regular file: nothing is written
};

}  // namespace hh
