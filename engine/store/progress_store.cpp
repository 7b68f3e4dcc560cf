#include "engine/store/progress_store.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/core/debug_log.h"

namespace hh {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<ProgressStore>& GlobalStore() {
    static std::unique_ptr<ProgressStore> store;
    return store;
}

int32_t ClampToInt32(sqlite3_int64 v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

bool IsCorruptCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Runs a statement with no parameters; a returned row's first column goes to *firstText.
int RunSql(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (firstText && firstText->empty()) {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            *firstText = t ? reinterpret_cast<const char*>(t) : "";
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int TableExists(sqlite3* db, const char* table, bool* exists) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1,
                                &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
    rc = sqlite3_step(stmt);
    *exists = rc == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string Describe(sqlite3* db, int rc) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return msg;
}

// "progress.db.corrupt-20261223-031500", with "-2", "-3"... if that name is taken.
fs::path AsideName(const fs::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path base = file;
    base += std::string(".corrupt-") + stamp;
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec); ++n) {
        candidate = base;
        candidate += "-" + std::to_string(n);
    }
    return candidate;
}

// Moves the damaged file and its write-ahead log aside; the shared-memory index is
// rebuilt by SQLite and is simply removed.
bool MoveAside(const fs::path& file, fs::path* aside, std::string* why) {
    *aside = AsideName(file);
    std::error_code ec;
    fs::rename(file, *aside, ec);
    if (ec) {
        *why = "cannot rename " + file.string() + ": " + ec.message();
        return false;
    }
    fs::path wal = file;
    wal += "-wal";
    if (fs::exists(wal, ec)) {
        fs::path walAside = *aside;
        walAside += "-wal";
        fs::rename(wal, walAside, ec);
    }
    fs::path shm = file;
    shm += "-shm";
    fs::remove(shm, ec);
    return true;
}

}  // namespace

// ---- opening ---------------------------------------------------------------------

std::string ProgressStore::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "hitchhaul").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "hitchhaul").string();
    return {};
}

std::unique_ptr<ProgressStore> ProgressStore::InMemory() {
    return std::unique_ptr<ProgressStore>(new ProgressStore());
}

std::unique_ptr<ProgressStore> ProgressStore::OpenAt(const std::string& dataDir) {
    std::unique_ptr<ProgressStore> store(new ProgressStore());
    std::string dir = dataDir.empty() ? DefaultDataDir() : dataDir;
    if (dir.empty()) {
        store->Warn("Progress cannot be saved: no data folder (HOME and XDG_DATA_HOME are unset); "
                    "this session's progress is kept in memory only.");
        return store;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        store->Warn("Progress cannot be saved in " + dir + " (" + ec.message() +
                    "); this session's progress is kept in memory only.");
        return store;
    }
    fs::path file = fs::path(dir) / kFileName;

    std::string why;
    OpenResult result = store->OpenFile(file.string(), &why);
    if (result == OpenResult::Corrupt) {
        store->CloseDb();
        store->ints_.clear();
        store->settings_.clear();
        fs::path aside;
        std::string moveWhy;
        if (!MoveAside(file, &aside, &moveWhy)) {
            store->Warn("Progress file " + file.string() + " is damaged (" + why + ") and " + moveWhy +
                        "; this session's progress is kept in memory only.");
            return store;
        }
        std::string corruptWhy = why;
        why.clear();
        result = store->OpenFile(file.string(), &why);
        if (result == OpenResult::Ok) {
            store->Warn("Progress file " + file.string() + " was damaged (" + corruptWhy +
                        "); it was kept as " + aside.string() + " and a fresh progress store was started.");
            return store;
        }
        store->CloseDb();
        store->Warn("Progress file " + file.string() + " was damaged and kept as " + aside.string() +
                    "; a fresh one cannot be made (" + why + "), so this session's progress is kept in memory only.");
        return store;
    }
    if (result == OpenResult::Unwritable) {
        // Whatever could be read stays in ints_/settings_ for this session.
        store->CloseDb();
        store->Warn("Progress cannot be saved in " + file.string() + " (" + why +
                    "); this session's progress is kept in memory only.");
    }
    return store;
}

ProgressStore::OpenResult ProgressStore::OpenFile(const std::string& path, std::string* why) {
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        *why = Describe(db_, rc);
        return OpenResult::Unwritable;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another copy of the game holding the file stalls a frame this long at most, then
    // this session goes on in memory.
    sqlite3_busy_timeout(db_, 250);

    std::string check;
    rc = RunSql(db_, "PRAGMA integrity_check", &check);
    if (rc != SQLITE_OK) {
        *why = Describe(db_, rc);
        return IsCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::Unwritable;
    }
    if (check != "ok") {
        *why = "integrity check: " + check;
        return OpenResult::Corrupt;
    }

    // Check the shape before creating anything, so a foreign database is moved aside
    // exactly as it was found.
    struct Shape {
        const char* table;
        const char* probe;
    };
    for (const Shape& shape : {Shape{"progress", "SELECT key, value FROM progress LIMIT 0"},
                               Shape{"settings", "SELECT name, value FROM settings LIMIT 0"}}) {
        bool exists = false;
        rc = TableExists(db_, shape.table, &exists);
        if (rc != SQLITE_OK) {
            *why = Describe(db_, rc);
            return IsCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::Unwritable;
        }
        if (exists && (rc = RunSql(db_, shape.probe)) != SQLITE_OK) {
            *why = "not a progress store: " + Describe(db_, rc);
            return OpenResult::Corrupt;
        }
    }

    bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
    if (!readOnly) {
        // WAL with FULL sync: a commit is on disk when sqlite3_step returns, and a crash
        // mid-write leaves the previous value intact.
        std::string mode;
        rc = RunSql(db_, "PRAGMA journal_mode=WAL", &mode);
        if (rc == SQLITE_OK) rc = RunSql(db_, "PRAGMA synchronous=FULL");
        if (rc == SQLITE_OK)
            rc = RunSql(db_, "CREATE TABLE IF NOT EXISTS progress ("
                             "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
        if (rc == SQLITE_OK)
            rc = RunSql(db_, "CREATE TABLE IF NOT EXISTS settings ("
                             "name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
        if (rc != SQLITE_OK) {
            *why = Describe(db_, rc);
            return IsCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::Unwritable;
        }
    }

    if (!LoadAll(why)) return OpenResult::Corrupt;
    if (readOnly) {
        *why = "the file is read-only";
        return OpenResult::Unwritable;
    }

    rc = sqlite3_prepare_v3(db_,
                            "INSERT INTO progress(key, value) VALUES(?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &setInt_, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db_,
                                "INSERT INTO settings(name, value) VALUES(?1, ?2) "
                                "ON CONFLICT(name) DO UPDATE SET value = excluded.value",
                                -1, SQLITE_PREPARE_PERSISTENT, &setSetting_, nullptr);
    if (rc != SQLITE_OK) {
        *why = Describe(db_, rc);
        return OpenResult::Corrupt;
    }
    path_ = path;
    return OpenResult::Ok;
}

// Reads both tables into memory. A database whose tables do not have our shape is not
// a progress store and counts as damaged.
bool ProgressStore::LoadAll(std::string* why) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM progress", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        *why = "not a progress store: " + Describe(db_, rc);
        return false;
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(stmt, 0);
        if (k) ints_[reinterpret_cast<const char*>(k)] = ClampToInt32(sqlite3_column_int64(stmt, 1));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        *why = Describe(db_, rc);
        return false;
    }

    rc = sqlite3_prepare_v2(db_, "SELECT name, value FROM settings", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        *why = "not a progress store: " + Describe(db_, rc);
        return false;
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* n = sqlite3_column_text(stmt, 0);
        const unsigned char* v = sqlite3_column_text(stmt, 1);
        if (n && v) settings_[reinterpret_cast<const char*>(n)] = reinterpret_cast<const char*>(v);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        *why = Describe(db_, rc);
        return false;
    }
    return true;
}

void ProgressStore::CloseDb() {
    sqlite3_finalize(setInt_);
    sqlite3_finalize(setSetting_);
    setInt_ = setSetting_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
}

ProgressStore::~ProgressStore() { CloseDb(); }

// The debug log echoes to stderr, so the player sees the line once on the terminal.
void ProgressStore::Warn(const std::string& line) {
    notice_ = line;
    DebugLog::Write(line);
}

// ---- the process-wide store ------------------------------------------------------

ProgressStore& ProgressStore::Open(const std::string& dataDir) {
    GlobalStore().reset();  // close the old file before a new one may open the same path
    GlobalStore() = OpenAt(dataDir);
    return *GlobalStore();
}

ProgressStore& ProgressStore::OpenInMemory() {
    GlobalStore() = InMemory();
    return *GlobalStore();
}

ProgressStore& ProgressStore::Instance() {
    if (!GlobalStore()) GlobalStore() = InMemory();
    return *GlobalStore();
}

// ---- reading and writing ---------------------------------------------------------

int32_t ProgressStore::GetInt(const std::string& key) {
    auto it = ints_.find(key);
    return it == ints_.end() ? 0 : it->second;
}

void ProgressStore::SetInt(const std::string& key, int32_t value) {
    if (db_) {
        sqlite3_bind_text(setInt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(setInt_, 2, value);
        Write(setInt_);
    }
    ints_[key] = value;
}

std::optional<std::string> ProgressStore::GetSetting(const std::string& name) {
    auto it = settings_.find(name);
    if (it == settings_.end()) return std::nullopt;
    return it->second;
}

void ProgressStore::SetSetting(const std::string& name, const std::string& value) {
    if (db_) {
        sqlite3_bind_text(setSetting_, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(setSetting_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        Write(setSetting_);
    }
    settings_[name] = value;
}

bool ProgressStore::Write(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return true;
    FallBackToMemory(Describe(db_, rc));
    return false;
}

void ProgressStore::FallBackToMemory(const std::string& why) {
    std::string file = path_;
    CloseDb();
    Warn("Progress can no longer be saved to " + file + " (" + why +
         "); from now on this session's progress is kept in memory only.");
}

}  // namespace hh
