#include "engine/store/progress_store.h"

// Sections: SQLite helpers · opening (recovery of damaged and odd files) · the
// process-wide store · reading and writing · batches

#include <sqlite3.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "engine/core/debug_log.h"
#include "engine/store/data_folder_keeper.h"
#include "engine/store/file_aside.h"

namespace hh {

namespace fs = std::filesystem;

namespace {

// Owns the process-wide store. It is empty until Open, OpenInMemory or Instance fills it, and its
// destruction at exit closes the file.
std::unique_ptr<ProgressStore>& GlobalStore() {
    static std::unique_ptr<ProgressStore> store;
    return store;
}

// Both ends of the range count: 2147483647 fits, 2147483648 does not.
bool FitsInt32(sqlite3_int64 v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// A damaged value in a few words for the player: "text '12abc'", "1.5", "binary data".
std::string DescribeValue(sqlite3_stmt* stmt, int column) {
    // LoadAll calls this after a value failed its test, so an integer seen here is one outside the
    // range: 3000000000 gives "3000000000, beyond 32 bits".
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER: return std::to_string(sqlite3_column_int64(stmt, column)) + ", beyond 32 bits";
        case SQLITE_FLOAT: return std::to_string(sqlite3_column_double(stmt, column));
        case SQLITE_BLOB: return "binary data";
        case SQLITE_NULL: return "no value (NULL)";
        default: break;
    }
    const unsigned char* t = sqlite3_column_text(stmt, column);
    std::string text = t ? reinterpret_cast<const char*>(t) : "";
    std::string shown;
    // The limit counts bytes: a text of 30 bytes shows its first 24 and then "...". Control
    // characters become '?' so a damaged value cannot break up the message line.
    for (char c : text.substr(0, 24)) shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (text.size() > 24) shown += "...";
    return "text '" + shown + "'";
}

// An SQLite URI naming `path` exactly: the characters a URI gives a meaning to are
// escaped, so no folder name can add parameters of its own.
std::string FileUri(const std::string& path, const char* parameters) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        // The folder "/a?b" with "immutable=1" gives "file:/a%3Fb?immutable=1". The percent sign
        // is escaped too, or a folder named "%41" would be decoded to "A".
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c == 0x7f) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            uri += buf;
        } else {
            uri += char(c);
        }
    }
    return uri + "?" + parameters;
}

// Asked of the folder as well as the file, because SQLite makes its -wal and -shm files beside the
// database.
bool Writable(const fs::path& p) { return ::access(p.c_str(), W_OK) == 0; }

// SQLite takes a file shorter than its header for an empty database and would write
// over it, and a header whose format bytes are damaged makes it open the file read-only
// or not at all, every time. Only an empty file, or one whose header is one SQLite
// wrote, is left to SQLite; *why says what is wrong with any other.
bool LooksLikeDatabase(const fs::path& file, std::string* why) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return true;  // unreadable: SQLite gives the reason
    unsigned char header[100] = {};
    const size_t n = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    if (n == 0) return true;
    if (n < sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0) {
        *why = "not a database";
        return false;
    }
    // The write and read versions (1 rollback journal, 2 write-ahead log), the page size
    // (a power of two from 512 to 65536, stored 1 for 65536) and the schema format (0 for
    // a file with no tables yet, then 1 to 4).
    const unsigned pageSize = header[16] << 8 | header[17];
    const bool pageSizeOk = pageSize == 1 || (pageSize >= 512 && (pageSize & (pageSize - 1)) == 0);
    const uint32_t schemaFormat = uint32_t(header[44]) << 24 | uint32_t(header[45]) << 16 |
                                  uint32_t(header[46]) << 8 | header[47];
    const auto version = [](unsigned char b) { return b == 1 || b == 2; };
    if (!version(header[18]) || !version(header[19]) || !pageSizeOk || schemaFormat > 4) {
        *why = "its database header is damaged";
        return false;
    }
    return true;
}

// A FIFO, a device or a folder in place of the file: opening it could wait for ever,
// and it is no save of ours.
bool IsOtherThanAFile(const fs::path& file) {
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    return !ec && fs::exists(st) && !fs::is_regular_file(st);
}

bool IsCorruptCode(int rc) {
    // Connections here report extended codes, which keep the primary code in the low byte: 267 &
    // 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Runs a statement with no parameters; a returned row's first column goes to *firstText.
int RunSql(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    // The statement is stepped to its end even when one text is wanted, so that its work is
    // complete and a late error is still seen. Later rows do not replace a text already found.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (firstText && firstText->empty()) {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            *firstText = t ? reinterpret_cast<const char*>(t) : "";
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// When the statement cannot be prepared, *exists is not touched, so callers look at the returned
// code before they use it.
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
    // A failed open can leave no connection at all, and then the general text for the code is
    // used.
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return msg;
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
    // The log holds commits that may not be in the main file yet. It takes the new name plus
    // "-wal", the name SQLite looks for when the renamed database is opened, and it must not stay
    // beside the fresh file.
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
    // The XDG rules: a relative path in the variable is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return (fs::path(xdg) / "hitchhaul").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "hitchhaul").string();
    return {};
}

// No file is opened, so Apply skips the disk and writes go to the maps.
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
    const fs::path file = fs::path(dir) / kFileName;
    const bool exists = fs::exists(file, ec);
    if (!fs::is_directory(dir, ec)) {
        store->Warn("Progress cannot be saved in " + dir + " (" + (ec ? ec.message() : "not a folder") +
                    "); this session's progress is kept in memory only.");
        return store;
    }

    std::string why;
    if (IsOtherThanAFile(file)) {
        store->Warn("Progress file " + file.string() + " is not a regular file; it was left as it is and "
                    "this session's progress is kept in memory only.");
        return store;
    }
    // A place that cannot be written is only read: nothing in it is changed.
    if (!Writable(dir) || (exists && !Writable(file))) {
        if (!exists) {
            store->Warn("Progress cannot be saved in " + dir + " (the folder cannot be written); "
                        "this session's progress is kept in memory only.");
            return store;
        }
        const OpenResult result = LooksLikeDatabase(file, &why) ? store->OpenReadOnly(file.string(), &why)
                                                                : OpenResult::Corrupt;
        if (result == OpenResult::Ok) {
            store->readOnly_ = true;
            store->Warn("Progress in " + file.string() + " was loaded, but the file cannot be written "
                        "there; this session's progress is kept in memory only and not saved.");
            if (!store->damaged_.empty()) store->KeepCopyOfDamaged(file.string());
        } else {
            store->ints_.clear();
            store->settings_.clear();
            store->damaged_.clear();
            store->Warn("Progress file " + file.string() + " cannot be read (" + why +
                        ") and its folder cannot be written; it was left as it is and this session's "
                        "progress is kept in memory only.");
        }
        store->CloseDb();
        return store;
    }

    if (exists && fs::file_size(file, ec) == 0 && !ec)
        DebugLog::Write("Progress file " + file.string() + " was empty; a new save is started in it.");

    OpenResult result = LooksLikeDatabase(file, &why) ? store->OpenFile(file.string(), &why)
                                                      : OpenResult::Corrupt;
    if (result == OpenResult::Corrupt) {
        store->CloseDb();
        store->ints_.clear();
        store->settings_.clear();
        store->damaged_.clear();
        store->damageDetails_.clear();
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
        // Could not be set up for writing (a full disk, a file held by another program):
        // read what is there, and play with it in memory.
        store->CloseDb();
        store->ints_.clear();
        store->settings_.clear();
        store->damaged_.clear();
        store->damageDetails_.clear();
        std::string readWhy;
        if (exists && store->OpenReadOnly(file.string(), &readWhy) == OpenResult::Ok) {
            store->readOnly_ = true;
            store->Warn("Progress in " + file.string() + " was loaded, but it cannot be written (" + why +
                        "); this session's progress is kept in memory only and not saved.");
            if (!store->damaged_.empty()) store->KeepCopyOfDamaged(file.string());
        } else {
            store->ints_.clear();
            store->settings_.clear();
            store->damaged_.clear();
            store->Warn("Progress cannot be saved in " + file.string() + " (" + why +
                        "); this session's progress is kept in memory only.");
        }
        store->CloseDb();
        return store;
    }
    if (!store->damaged_.empty()) store->KeepCopyOfDamaged(file.string());
    return store;
}

// The caller has to call CloseDb after a result other than Ok, because the connection and any
// prepared statements are left open. The shape check comes before the first change to the file,
// and path_ is set at the very end, once the store can be written.
ProgressStore::OpenResult ProgressStore::OpenFile(const std::string& path, std::string* why) {
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        *why = Describe(db_, rc);
        return OpenResult::Unwritable;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another program holding the file stalls a frame this long at most, then this
    // session goes on in memory. (A second copy of the game is refused at start-up.)
    sqlite3_busy_timeout(db_, 250);

    if (OpenResult shape = CheckShape(why); shape != OpenResult::Ok) return shape;
    // SQLite may quietly open a file read-only although writing was asked for, so the open call's
    // success does not prove that the file can be written.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        *why = "the file is read-only";
        return OpenResult::Unwritable;
    }

    // WAL with FULL sync: a commit is on disk when sqlite3_step returns, and a crash
    // mid-write leaves the previous state intact.
    std::string mode;
    rc = RunSql(db_, "PRAGMA journal_mode=WAL", &mode);
    if (rc == SQLITE_OK) rc = RunSql(db_, "PRAGMA synchronous=FULL");
    // Both tables in one transaction: a new save has both or neither.
    if (rc == SQLITE_OK) rc = RunSql(db_, "BEGIN IMMEDIATE");
    // For an existing save this changes nothing. It adds the table to a new file, as the next
    // statement does for settings, including a save that has progress but no settings yet.
    if (rc == SQLITE_OK)
        rc = RunSql(db_, "CREATE TABLE IF NOT EXISTS progress ("
                         "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
    if (rc == SQLITE_OK)
        rc = RunSql(db_, "CREATE TABLE IF NOT EXISTS settings ("
                         "name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
    if (rc == SQLITE_OK) rc = RunSql(db_, "COMMIT");
    // Autocommit is off just while a transaction is open. If BEGIN itself failed, or SQLite has
    // already rolled back, there is nothing to undo.
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) RunSql(db_, "ROLLBACK");
    if (rc != SQLITE_OK) {
        *why = Describe(db_, rc);
        return IsCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::Unwritable;
    }
    if (!LoadAll(why)) return OpenResult::Corrupt;
    if (!PrepareWrites(why)) return OpenResult::Unwritable;
    path_ = path;
    return OpenResult::Ok;
}

// Reading without writing anything: first as a plain read-only connection (which
// uses the write-ahead log when its files are there or can be made), then, where even
// the log's index cannot be made, as an immutable file. An immutable open would not see
// what is committed only in the log, so when there is a log the file and its log are
// copied to a private folder and read there.
ProgressStore::OpenResult ProgressStore::OpenReadOnly(const std::string& path, std::string* why) {
    std::error_code ec;
    const fs::path wal = path + "-wal";
    const bool hasLog = fs::is_regular_file(wal, ec) && fs::file_size(wal, ec) > 0 && !ec;
    for (const bool fallback : {false, true}) {
        CloseDb();
        ints_.clear();
        settings_.clear();
        damaged_.clear();
        damageDetails_.clear();
        std::string name = path;
        if (fallback && hasLog) {
            std::string copyWhy;
            if (!CopyWithLog(path, &name, &copyWhy)) {
                *why = "its latest changes are in " + wal.string() + ", which cannot be read here (" + copyWhy + ")";
                return OpenResult::Unwritable;
            }
        }
        const bool immutable = fallback && !hasLog;
        if (immutable) name = FileUri(path, "immutable=1");
        const int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
        int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            *why = Describe(db_, rc);
            continue;
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 250);
        OpenResult result = CheckShape(why);
        bool hasProgress = false;
        if (result == OpenResult::Ok && TableExists(db_, "progress", &hasProgress) == SQLITE_OK && !hasProgress) {
            *why = "it holds no progress";
            return OpenResult::Unwritable;
        }
        if (result == OpenResult::Ok) result = LoadAll(why) ? OpenResult::Ok : OpenResult::Corrupt;
        if (result != OpenResult::Unwritable) return result;
    }
    return OpenResult::Unwritable;
}

// The file must be a sound database whose tables, if it has any, are ours. Nothing is
// created before this check, so a foreign database is moved aside exactly as found.
ProgressStore::OpenResult ProgressStore::CheckShape(std::string* why) {
    std::string check;
    int rc = RunSql(db_, "PRAGMA integrity_check", &check);
    if (rc != SQLITE_OK) {
        *why = Describe(db_, rc);
        return IsCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::Unwritable;
    }
    if (check != "ok") {
        *why = "integrity check: " + check;
        return OpenResult::Corrupt;
    }
    // Ours are the progress and settings tables; a file with any other table in it is
    // another program's, even when it has a progress table too, and is not written to.
    std::string foreign;
    rc = RunSql(db_,
                "SELECT group_concat(name, ', ') FROM sqlite_master "
                "WHERE type = 'table' AND name NOT IN ('progress', 'settings')",
                &foreign);
    if (rc != SQLITE_OK) {
        *why = Describe(db_, rc);
        return IsCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::Unwritable;
    }
    if (!foreign.empty()) {
        if (foreign.size() > 60) foreign = foreign.substr(0, 57) + "...";
        for (char& c : foreign)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        *why = "it is another program's database: it holds the table " + foreign + ", which the game never made";
        return OpenResult::Corrupt;
    }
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
    return OpenResult::Ok;
}

// Reads both tables into memory. Only whole numbers in the 32-bit range are progress
// values; anything else under a key is recorded as damaged and reads as missing.
bool ProgressStore::LoadAll(std::string* why) {
    bool exists = false;
    if (TableExists(db_, "progress", &exists) != SQLITE_OK) {
        *why = Describe(db_, SQLITE_ERROR);
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = SQLITE_DONE;
    if (exists) {
        rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM progress", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) {
            *why = "not a progress store: " + Describe(db_, rc);
            return false;
        }
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const unsigned char* k = sqlite3_column_text(stmt, 0);
            if (!k) continue;
            const std::string key = reinterpret_cast<const char*>(k);
            // SQLite keeps a type per value, so an INTEGER column can still hold the text '12abc'.
            // The type is tested first because sqlite3_column_int64 would turn that text into 12
            // without an error.
            if (sqlite3_column_type(stmt, 1) == SQLITE_INTEGER && FitsInt32(sqlite3_column_int64(stmt, 1))) {
                ints_[key] = static_cast<int32_t>(sqlite3_column_int64(stmt, 1));
            } else {
                damaged_.insert(key);
                damageDetails_.push_back(key + " holds " + DescribeValue(stmt, 1));
            }
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) {
            *why = Describe(db_, rc);
            return false;
        }
    }

    // A save without a settings table still counts as loaded. This can happen on the read-only
    // path, where the table is not created.
    if (TableExists(db_, "settings", &exists) != SQLITE_OK || !exists) return true;
    rc = sqlite3_prepare_v2(db_, "SELECT name, value FROM settings", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        *why = "not a progress store: " + Describe(db_, rc);
        return false;
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* n = sqlite3_column_text(stmt, 0);
        // A setting that is not text is passed over without a damage record and reads as never
        // set.
        if (n && sqlite3_column_type(stmt, 1) == SQLITE_TEXT)
            settings_[reinterpret_cast<const char*>(n)] =
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        *why = Describe(db_, rc);
        return false;
    }
    return true;
}

// Prepares the four statements that WriteToFile reuses for each batch. If one fails, those already
// made stay in their members until CloseDb finalizes them.
bool ProgressStore::PrepareWrites(std::string* why) {
    int rc = sqlite3_prepare_v3(db_,
                                "INSERT INTO progress(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                -1, SQLITE_PREPARE_PERSISTENT, &setInt_, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db_,
                                "INSERT INTO settings(name, value) VALUES(?1, ?2) "
                                "ON CONFLICT(name) DO UPDATE SET value = excluded.value",
                                -1, SQLITE_PREPARE_PERSISTENT, &setSetting_, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db_, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit_, nullptr);
    if (rc != SQLITE_OK) {
        *why = Describe(db_, rc);
        return false;
    }
    return true;
}

// The file holds values that are not progress values: a copy of it is kept aside
// before the game writes anything over them, and the player is told once.
void ProgressStore::KeepCopyOfDamaged(const std::string& file) {
    std::string details;
    for (const std::string& d : damageDetails_) details += (details.empty() ? "" : "; ") + d;
    const fs::path aside = AsideName(file);
    sqlite3_stmt* stmt = nullptr;
    // VACUUM INTO writes the database as the connection sees it, including commits still in the
    // write-ahead log, which a plain copy of the main file would miss. It refuses a target that
    // already has content, so the name comes from AsideName.
    int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        const std::string name = aside.string();
        sqlite3_bind_text(stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
    }
    // A finished copy leaves SQLITE_DONE in rc, while a failed prepare or step leaves its own
    // error code, so one test covers both.
    const std::string kept = rc == SQLITE_DONE ? "a copy of the file was kept as " + aside.string()
                                               : "no copy could be made (" + Describe(db_, rc) + ")";
    Warn("Progress file " + file + " held damaged values (" + details + "); " + kept +
         ", and those values count as never set.");
}

std::set<std::string> ProgressStore::Keys() const {
    std::set<std::string> keys = damaged_;
    for (const auto& entry : ints_) keys.insert(entry.first);
    return keys;
}

bool ProgressStore::KeepBackup(std::string* where, std::string* why) {
    where->clear();
    if (!db_) return true;
    const std::string aside = AsideName(path_, "backup").string();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, aside.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
    }
    if (rc != SQLITE_DONE) {
        *why = Describe(db_, rc);
        return false;
    }
    *where = aside;
    return true;
}

void ProgressStore::CloseDb() {
    for (sqlite3_stmt** stmt : {&setInt_, &setSetting_, &begin_, &commit_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
    if (!copyDir_.empty()) {
        std::error_code ec;
        fs::remove_all(copyDir_, ec);
        copyDir_.clear();
    }
}

// Copies a save and its write-ahead log to a fresh private folder; *copy names the
// copied save. The folder goes when the connection closes.
bool ProgressStore::CopyWithLog(const std::string& path, std::string* copy, std::string* why) {
    std::string pattern = (fs::temp_directory_path() / "hitchhaul-save-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        *why = std::strerror(errno);
        return false;
    }
    copyDir_ = pattern;
    const fs::path target = fs::path(copyDir_) / kFileName;
    std::error_code ec;
    fs::copy_file(path, target, ec);
    if (!ec) fs::copy_file(path + "-wal", target.string() + "-wal", ec);
    if (ec) {
        *why = ec.message();
        fs::remove_all(copyDir_, ec);
        copyDir_.clear();
        return false;
    }
    *copy = target.string();
    return true;
}

ProgressStore::~ProgressStore() { CloseDb(); }

// A notice: the player sees the line once on the terminal.
void ProgressStore::Warn(const std::string& line) {
    notice_ = line;
    DebugLog::Notice(line);
}

// ---- the process-wide store ------------------------------------------------------

ProgressStore& ProgressStore::Open(const std::string& dataDir) {
    GlobalStore().reset();  // close the old file before a new one may open the same path
    // The old store is gone at this point, so references returned earlier by Open, OpenInMemory or
    // Instance must no longer be used.
    GlobalStore() = OpenAt(dataDir);
    return *GlobalStore();
}

ProgressStore& ProgressStore::OpenInMemory() {
    GlobalStore() = InMemory();
    return *GlobalStore();
}

ProgressStore& ProgressStore::Instance() {
    // A call before Open gets a memory store. A later Open replaces it and does not carry its
    // values over.
    if (!GlobalStore()) GlobalStore() = InMemory();
    return *GlobalStore();
}

// ---- reading and writing ---------------------------------------------------------

int32_t ProgressStore::GetInt(const std::string& key) const { return FindInt(key).value_or(0); }

// Tells a key that was never set from one that holds 0, where GetInt answers 0 for both. A damaged
// value is not in the map, so it counts as never set.
std::optional<int32_t> ProgressStore::FindInt(const std::string& key) const {
    auto it = ints_.find(key);
    if (it == ints_.end()) return std::nullopt;
    return it->second;
}

void ProgressStore::SetInt(const std::string& key, int32_t value) {
    ProgressBatch batch(*this);
    batch.SetInt(key, value);
}

std::optional<std::string> ProgressStore::GetSetting(const std::string& name) const {
    auto it = settings_.find(name);
    if (it == settings_.end()) return std::nullopt;
    return it->second;
}

void ProgressStore::SetSetting(const std::string& name, const std::string& value) {
    ProgressBatch batch(*this);
    batch.SetSetting(name, value);
}

// The file is written first and the maps follow whether or not that worked, so after a failure the
// session goes on with the new values in memory. A key written here loses its damaged mark,
// because a sound number has replaced the bad value.
void ProgressStore::Apply(const IntWrites& ints, const TextWrites& settings) {
    std::string why;
    if (db_ && !WriteToFile(ints, settings, &why)) FallBackToMemory(why);
    for (const auto& [key, value] : ints) {
        ints_[key] = value;
        damaged_.erase(key);
    }
    for (const auto& [name, value] : settings) settings_[name] = value;
}

bool ProgressStore::WriteToFile(const IntWrites& ints, const TextWrites& settings, std::string* why) {
    auto step = [&](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc == SQLITE_DONE) return true;
        *why = Describe(db_, rc);
        return false;
    };
    bool ok = step(begin_);
    for (auto it = ints.begin(); ok && it != ints.end(); ++it) {
        sqlite3_bind_text(setInt_, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(setInt_, 2, it->second);
        ok = step(setInt_);
    }
    for (auto it = settings.begin(); ok && it != settings.end(); ++it) {
        sqlite3_bind_text(setSetting_, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(setSetting_, 2, it->second.data(), static_cast<int>(it->second.size()),
                          SQLITE_TRANSIENT);
        ok = step(setSetting_);
    }
    if (ok) ok = step(commit_);
    // Nothing of a failed batch stays: the file keeps its last committed state.
    if (!ok && !sqlite3_get_autocommit(db_)) RunSql(db_, "ROLLBACK");
    if (ok) KeepDataFolder();
    return ok;
}

void ProgressStore::FallBackToMemory(const std::string& why) {
    // The path is copied first because CloseDb clears path_. With db_ null afterwards, later
    // batches do not try the file again.
    std::string file = path_;
    CloseDb();
    Warn("Progress can no longer be saved to " + file + " (" + why +
         "); from now on this session's progress is kept in memory only.");
}

// ---- batches -----------------------------------------------------------------------

int32_t ProgressBatch::GetInt(const std::string& key) const {
    // A pending write hides the stored value, so code that builds up a batch reads its own
    // changes: with 10 stored and 15 pending, the answer is 15.
    for (const auto& [k, v] : ints_)
        if (k == key) return v;
    return store_.GetInt(key);
}

void ProgressBatch::SetInt(const std::string& key, int32_t value) {
    // A key has one entry at most and the last value wins: setting 15 and then 20 leaves a single
    // write of 20.
    for (auto& [k, v] : ints_)
        if (k == key) {
            v = value;
            return;
        }
    ints_.emplace_back(key, value);
}

void ProgressBatch::SetSetting(const std::string& name, const std::string& value) {
    for (auto& [n, v] : settings_)
        if (n == name) {
            v = value;
            return;
        }
    settings_.emplace_back(name, value);
}

// The comparison uses FindInt, not GetInt: a pending 0 for a key that was never set differs from
// "no value" and is written. The same holds for a damaged key, which lets any new number replace
// the bad value.
void ProgressBatch::Commit() {
    // Values the store already holds are not written again: a step that changes
    // nothing costs no commit.
    std::erase_if(ints_, [&](const auto& w) { return store_.FindInt(w.first) == w.second; });
    std::erase_if(settings_, [&](const auto& w) { return store_.GetSetting(w.first) == w.second; });
    if (!Empty()) store_.Apply(ints_, settings_);
    // The lists are emptied whether or not anything was written, so the batch can be filled again
    // and a second Commit does not repeat the first.
    ints_.clear();
    settings_.clear();
}

}  // namespace hh
