#pragma once
// The player's persisted progress: 32-bit signed integers under string keys, kept in
// an SQLite file, plus a small table of text settings (the interface language) in the
// same file. Every write is durable when it returns (WAL, synchronous FULL).
//
// Trouble never stops the game:
//   - a file that is not a database, or fails its integrity check, is renamed aside
//     ("progress.db.corrupt-YYYYMMDD-HHMMSS"), the player is told in one line, and a
//     fresh file is used;
//   - a location that cannot be written gives one warning line and the store lives in
//     memory (seeded with whatever could still be read) for the rest of the process.
//
// The process-wide store is opened once by the application (`Open`); callers fetch it
// with `Instance()` every time they use it and keep no reference across frames. When
// nothing was opened, `Instance()` is an in-memory store, so headless runs and tests
// never touch the player's real file.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace hh {

class ProgressStore {
public:
    static constexpr const char* kFileName = "progress.db";

    // A store in `dataDir` (created if missing); an empty dir means DefaultDataDir().
    static std::unique_ptr<ProgressStore> OpenAt(const std::string& dataDir);
    // A store that lives in memory only.
    static std::unique_ptr<ProgressStore> InMemory();

    // ---- the process-wide store ----------------------------------------------------
    // Replaces the process-wide store with one in `dataDir` (empty: the default place).
    static ProgressStore& Open(const std::string& dataDir);
    // Replaces the process-wide store with a fresh in-memory one.
    static ProgressStore& OpenInMemory();
    static ProgressStore& Instance();

    // $XDG_DATA_HOME/hitchhaul, else $HOME/.local/share/hitchhaul; empty if neither is set.
    static std::string DefaultDataDir();

    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    // ---- progress ------------------------------------------------------------------
    int32_t GetInt(const std::string& key);  // 0 when never written
    void SetInt(const std::string& key, int32_t value);

    // ---- text settings (a table of their own, apart from the progress keys) --------
    std::optional<std::string> GetSetting(const std::string& name);
    void SetSetting(const std::string& name, const std::string& value);

    bool IsInMemory() const { return db_ == nullptr; }
    const std::string& Path() const { return path_; }  // empty when in memory
    // The one line the player was shown when the store was opened (empty if none).
    const std::string& Notice() const { return notice_; }

private:
    enum class OpenResult { Ok, Corrupt, Unwritable };

    ProgressStore() = default;

    OpenResult OpenFile(const std::string& path, std::string* why);
    bool LoadAll(std::string* why);
    void CloseDb();
    bool Write(sqlite3_stmt* stmt);
    // A write to the file failed: go on in memory with everything stored so far.
    void FallBackToMemory(const std::string& why);
    void Warn(const std::string& line);

    // Reads come from these copies of the tables (a few dozen rows at most); writes go
    // to the file first and update the copies once SQLite has committed them.
    std::unordered_map<std::string, int32_t> ints_;
    std::unordered_map<std::string, std::string> settings_;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* setInt_ = nullptr;
    sqlite3_stmt* setSetting_ = nullptr;
    std::string path_;
    std::string notice_;
};

}  // namespace hh
