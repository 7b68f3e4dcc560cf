#pragma once
// The player's persisted progress: 32-bit signed integers under string keys, kept in
// an SQLite file, plus a small table of text settings (the interface language) in the
// same file.
//
// Writes come in batches (ProgressBatch): every key of a batch reaches the file in one
// transaction or none does, and the batch is on disk when Commit returns (WAL,
// synchronous FULL). A single SetInt is a batch of one key. A game step that changes
// several keys (a delivery's reward and unlock, a purchase's charge and unlock) writes
// them in one batch, so a crash can never leave half a step on disk.
//
// Trouble never stops the game and never loses what is on disk:
//   - a file that is not a database, fails its integrity check, or is some other
//     program's database (no progress table of ours) is renamed aside
//     ("progress.db.corrupt-YYYYMMDD-HHMMSS"), the player is told in one line, and a
//     fresh file is used;
//   - a stored value that is not an integer in the 32-bit range is a damaged value:
//     a copy of the file is kept aside, the player is told once, and the value reads
//     as missing (IsDamaged tells the game which keys were damaged);
//   - a file that can be read but not written (read-only folder or file, a full disk)
//     is read, its values are played with in memory and nothing is written, with one
//     line saying so; a write that fails later (the disk filled up) is reported once
//     and the session goes on in memory, the file keeping its last committed state.
//
// The process-wide store is opened once by the application (`Open`); callers fetch it
// with `Instance()` every time they use it and keep no reference across frames. When
// nothing was opened, `Instance()` is an in-memory store, so headless runs and tests
// never touch the player's real file.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace hh {

class ProgressBatch;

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

    // $XDG_DATA_HOME/hitchhaul, else $HOME/.local/share/hitchhaul (a relative XDG_DATA_HOME
    // is ignored); empty if neither is set.
    static std::string DefaultDataDir();

    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    // ---- progress ------------------------------------------------------------------
    int32_t GetInt(const std::string& key) const;  // 0 when never written (or damaged)
    // The stored value; nullopt when never written or damaged.
    std::optional<int32_t> FindInt(const std::string& key) const;
    // A one-key batch.
    void SetInt(const std::string& key, int32_t value);
    // True when the file held a value under `key` that was not a 32-bit integer.
    bool IsDamaged(const std::string& key) const { return damaged_.count(key) != 0; }
    const std::set<std::string>& DamagedKeys() const { return damaged_; }

    // Every key that holds a value, sound or damaged.
    std::set<std::string> Keys() const;
    // Keeps a copy of the file as it is now ("progress.db.backup-YYYYMMDD-HHMMSS") before
    // a step that writes over much of it. True when the copy was made (*where names it)
    // or when no file will be changed (in memory, read-only); else false with *why.
    bool KeepBackup(std::string* where, std::string* why);

    // ---- text settings (a table of their own, apart from the progress keys) --------
    std::optional<std::string> GetSetting(const std::string& name) const;
    void SetSetting(const std::string& name, const std::string& value);

    bool IsInMemory() const { return db_ == nullptr; }
    // The file was read but is not written to (read-only place, full disk).
    bool IsReadOnly() const { return readOnly_; }
    const std::string& Path() const { return path_; }  // empty when in memory
    // The last line the player was shown about the store (empty if none).
    const std::string& Notice() const { return notice_; }

private:
    friend class ProgressBatch;
    enum class OpenResult { Ok, Corrupt, Unwritable };
    using IntWrites = std::vector<std::pair<std::string, int32_t>>;
    using TextWrites = std::vector<std::pair<std::string, std::string>>;

    ProgressStore() = default;

    OpenResult OpenFile(const std::string& path, std::string* why);
    OpenResult OpenReadOnly(const std::string& path, std::string* why);
    OpenResult CheckShape(std::string* why);
    bool LoadAll(std::string* why);
    bool PrepareWrites(std::string* why);
    void KeepCopyOfDamaged(const std::string& file);
    bool CopyWithLog(const std::string& path, std::string* copy, std::string* why);
    void CloseDb();
    // Writes both lists in one transaction, then updates the in-memory copies.
    void Apply(const IntWrites& ints, const TextWrites& settings);
    bool WriteToFile(const IntWrites& ints, const TextWrites& settings, std::string* why);
    // A write to the file failed: go on in memory with everything stored so far.
    void FallBackToMemory(const std::string& why);
    void Warn(const std::string& line);

    // Reads come from these copies of the tables (a few dozen rows at most); writes go
    // to the file first and update the copies once SQLite has committed them.
    std::unordered_map<std::string, int32_t> ints_;
    std::unordered_map<std::string, std::string> settings_;
    std::set<std::string> damaged_;
    std::vector<std::string> damageDetails_;  // "LevelLocked holds text '12abc'"

    sqlite3* db_ = nullptr;
    sqlite3_stmt* setInt_ = nullptr;
    sqlite3_stmt* setSetting_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    std::string path_;
    std::string copyDir_;  // a private copy of a read-only save and its log, while open
    std::string notice_;
    bool readOnly_ = false;
};

// Changes to several keys that belong together, written as one: all of them reach the
// file or none does, and they are durable when Commit returns. Reads through the batch
// see its own changes first. A batch not committed by hand commits when it goes out of
// scope; an empty batch, or one that only repeats stored values, writes nothing.
//
//     ProgressBatch batch;
//     batch.SetInt("PlayerEarning", batch.GetInt("PlayerEarning") + reward);
//     batch.SetInt("LevelLocked", level + 1);
//     batch.Commit();
class ProgressBatch {
public:
    explicit ProgressBatch(ProgressStore& store = ProgressStore::Instance()) : store_(store) {}
    ~ProgressBatch() { Commit(); }
    ProgressBatch(const ProgressBatch&) = delete;
    ProgressBatch& operator=(const ProgressBatch&) = delete;

    int32_t GetInt(const std::string& key) const;
    void SetInt(const std::string& key, int32_t value);
    void SetSetting(const std::string& name, const std::string& value);
    bool Empty() const { return ints_.empty() && settings_.empty(); }
    void Commit();

    ProgressStore& Store() const { return store_; }

private:
    ProgressStore& store_;
    ProgressStore::IntWrites ints_;  // one entry per key, in the order first set
    ProgressStore::TextWrites settings_;
};

}  // namespace hh
