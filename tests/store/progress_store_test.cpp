/*
 * Exercises ProgressStore against real files in a temporary folder, mostly by writing through one
 * store, closing it, and reading back through a second one. Raw SQLite connections play the
 * outside world: they look at committed data, hold a lock, or build foreign databases at the
 * store's path. The damage cases share one parameterised test, which expects the bad file to be
 * kept unchanged under a new name and a working store in its place. When the file cannot be used
 * for writing, the tests expect values to live on in memory, with a notice and a single log line.
 * The log, the process-wide store and the environment are shared by the whole process, so tests
 * clear or restore them.
 */
#include "engine/store/progress_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <limits>

#include "engine/core/debug_log.h"
#include "store/temp_dir.h"

namespace hh {
namespace {

using ::testing::HasSubstr;
using testing::TempDir;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Every file in `dir` whose name starts with "progress.db.corrupt-".
std::vector<std::filesystem::path> AsideFiles(const TempDir& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (std::string name = e.path().filename().string();
            name.rfind("progress.db.corrupt-", 0) == 0 && !name.ends_with("-wal"))
            out.push_back(e.path());
    return out;
}

// GoogleTest builds a new fixture object for each test, so each one has its own TempDir.
class ProgressStoreTest : public ::testing::Test {
protected:
    // The log is static and outlives a test; tests that expect exactly one line would also count
    // lines left by earlier ones.
    void SetUp() override { DebugLog::Clear(); }
    std::string DbPath() const { return (dir.path() / ProgressStore::kFileName).string(); }
    TempDir dir;
};

// The inner block destroys the first store, so the values checked afterwards come from the file
// and not from its memory. The keys include one with SQL quoting and one outside ASCII, and the
// values include both ends of the int32_t range.
TEST_F(ProgressStoreTest, ValuesSurviveClosingAndReopening) {
    const std::vector<std::pair<std::string, int32_t>> values = {
        {"PlayerEarning", 1500}, {"LevelLocked", 3}, {"Voltrak2", 0}, {"Max", kMax},
        {"Min", kMin}, {"Minus", -1}, {"", 7}, {"x'); DROP TABLE progress;--", 42}, {"任务", 9}};
    {
        auto store = ProgressStore::OpenAt(dir.str());
        ASSERT_FALSE(store->IsInMemory()) << store->Notice();
        EXPECT_EQ(store->Notice(), "");
        // Flipping the lowest bit gives a value that differs from v without overflow, even at the
        // limits: 1500 becomes 1501, 3 becomes 2, and kMax becomes kMax - 1. The second loop must
        // therefore really replace a row.
        for (const auto& [k, v] : values) store->SetInt(k, v ^ 1);  // another value first
        for (const auto& [k, v] : values) store->SetInt(k, v);  // overwrite
    }
    auto reopened = ProgressStore::OpenAt(dir.str());
    ASSERT_FALSE(reopened->IsInMemory());
    for (const auto& [k, v] : values) EXPECT_EQ(reopened->GetInt(k), v) << "key " << k;
    EXPECT_EQ(reopened->GetInt("NeverWritten"), 0);
}

// Zero is the answer for an absent number, so GetInt cannot tell "never written" from a stored 0;
// GetSetting can, because it returns an optional.
TEST_F(ProgressStoreTest, MissingKeyReadsZeroInEveryKindOfStore) {
    auto file = ProgressStore::OpenAt(dir.str());
    auto memory = ProgressStore::InMemory();
    EXPECT_EQ(file->GetInt("IAmRunningFirstTime"), 0);
    EXPECT_EQ(memory->GetInt("IAmRunningFirstTime"), 0);
    EXPECT_FALSE(file->GetSetting("language").has_value());
}

// A second connection sees each write as soon as SetInt returns: it is committed, not
// waiting in a buffer. A write is also in WAL mode, so a crash cannot tear it.
TEST_F(ProgressStoreTest, WriteIsCommittedWhenItReturns) {
    auto store = ProgressStore::OpenAt(dir.str());
    store->SetInt("PlayerEarning", 2024);

    // The store stays open here. A separate connection has no access to the first one's
    // uncommitted changes, so finding the row proves the commit.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(DbPath().c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT value FROM progress WHERE key = 'PlayerEarning'", -1, &stmt,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 2024);
    sqlite3_finalize(stmt);
    // WAL mode is recorded in the database file itself, so this connection reports the mode the
    // store chose, not a default of its own.
    ASSERT_EQ(sqlite3_prepare_v2(other, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    // Finalizing frees the text returned by sqlite3_column_text, so the comparison has to come
    // first. The statement must also be finalized before sqlite3_close, which refuses to close a
    // connection that still has one.
    sqlite3_finalize(stmt);
    sqlite3_close(other);
}

// The same name is used once as a setting and once as a progress key. If they shared storage, the
// later SetInt would replace "Chinese" with 5.
TEST_F(ProgressStoreTest, SettingsLiveApartFromProgressKeys) {
    {
        auto store = ProgressStore::OpenAt(dir.str());
        store->SetSetting("language", "Chinese");
        store->SetInt("language", 5);
    }
    auto store = ProgressStore::OpenAt(dir.str());
    EXPECT_EQ(store->GetSetting("language"), "Chinese");
    EXPECT_EQ(store->GetInt("language"), 5);
}

// One way to spoil a closed database. `what` also becomes the test's name suffix, so it has to be
// unique and made of letters, digits or underscores.
struct DamagedFile {
    const char* what;
    std::function<void(const std::string& path)> damage;
};

// Overwrites bytes in place from offset `at`, leaving the rest of the file as it was. Opening with
// in and out together does not truncate, but fails when the file is missing; the second open, with
// out alone, then creates it.
void WriteBytes(const std::string& path, const std::string& bytes, std::streamoff at = 0) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!f) f.open(path, std::ios::out | std::ios::binary);
    f.seekp(at);
    f << bytes;
}

class DamagedStoreTest : public ProgressStoreTest, public ::testing::WithParamInterface<DamagedFile> {};

// Takes its snapshot after the damage and before the reopening, so any change the store makes to
// the bad file before setting it aside shows up as a difference.
TEST_P(DamagedStoreTest, IsKeptAsideAndReplacedByAFreshStore) {
    {
        auto store = ProgressStore::OpenAt(dir.str());
        // Fills the database with many rows, key0 = 0 to key399 = 399, and the end of the block
        // closes it before the damage is done.
        for (int i = 0; i < 400; ++i) store->SetInt("key" + std::to_string(i), i);
    }
    GetParam().damage(DbPath());
    const std::string damaged = dir.Read(DbPath());

    auto store = ProgressStore::OpenAt(dir.str());
    EXPECT_FALSE(store->IsInMemory()) << store->Notice();
    // key7 held 7 before the damage, so 0 shows that nothing was carried over from the old file.
    EXPECT_EQ(store->GetInt("key7"), 0);
    auto aside = AsideFiles(dir);
    // An ASSERT, because the lines below index aside[0].
    ASSERT_EQ(aside.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps whole binary files out of the failure message.
    EXPECT_TRUE(dir.Read(aside[0]) == damaged) << "the damaged file was changed before it was kept";
    EXPECT_THAT(store->Notice(), HasSubstr(aside[0].string()));
    EXPECT_TRUE(DebugLog::Contains(store->Notice()));

    store->SetInt("PlayerEarning", 1000);
    // Closes the replacement store first, so the last check reads 1000 from the new file.
    store.reset();
    EXPECT_EQ(ProgressStore::OpenAt(dir.str())->GetInt("PlayerEarning"), 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedStoreTest,
    ::testing::Values(
        DamagedFile{"NotADatabase",
                    [](const std::string& p) {
                        // A leftover write-ahead log could supply intact pages in place of the
                        // damaged ones. Removing it is harmless if closing the store already
                        // deleted it, since remove just returns false for a missing file.
                        std::filesystem::remove(p + "-wal");
                        std::ofstream(p, std::ios::binary | std::ios::trunc) << "my holiday photos, not a database";
                    }},
        DamagedFile{"PagesOverwritten",
                    [](const std::string& p) {
                        std::filesystem::remove(p + "-wal");
                        // Replaces bytes 100 to 6099. The first 100 bytes, SQLite's file header,
                        // stay intact, so the file still starts like a database and the damage
                        // lies in its contents.
                        WriteBytes(p, std::string(6000, '\x5a'), 100);
                    }},
        DamagedFile{"OneByte",
                    [](const std::string& p) {
                        std::filesystem::remove(p + "-wal");
                        std::ofstream(p, std::ios::binary | std::ios::trunc) << "S";
                    }},
        DamagedFile{"AnotherProgramsDatabase",
                    [](const std::string& p) {
                        // The store's own file has to go first; otherwise sqlite3_open would open
                        // it and add the table beside the existing ones.
                        std::filesystem::remove(p);
                        std::filesystem::remove(p + "-wal");
                        sqlite3* db = nullptr;
                        sqlite3_open(p.c_str(), &db);
                        sqlite3_exec(db, "CREATE TABLE photos(name TEXT, taken INTEGER);"
                                         "INSERT INTO photos VALUES('beach', 1)", nullptr, nullptr, nullptr);
                        sqlite3_close(db);
                    }},
        DamagedFile{"SomeoneElsesDatabase",
                    [](const std::string& p) {
                        std::filesystem::remove(p);
                        std::filesystem::remove(p + "-wal");
                        sqlite3* db = nullptr;
                        sqlite3_open(p.c_str(), &db);
                        // The table name matches but the columns do not, so a check of the name
                        // alone would accept this file.
                        sqlite3_exec(db, "CREATE TABLE progress(name TEXT, score REAL)", nullptr, nullptr, nullptr);
                        sqlite3_close(db);
                    }},
        // Our table's very shape beside tables of its own: still not ours to write into.
        DamagedFile{"ProgressTableAmongOthers",
                    [](const std::string& p) {
                        std::filesystem::remove(p);
                        std::filesystem::remove(p + "-wal");
                        sqlite3* db = nullptr;
                        sqlite3_open(p.c_str(), &db);
                        // The key7 row makes a wrong acceptance visible: the shared test expects 0
                        // for key7, and a store that adopted this file would read 7.
                        sqlite3_exec(db,
                                     "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                                     "INSERT INTO progress VALUES('key7', 7);"
                                     "CREATE TABLE accounts(user TEXT, balance INTEGER)",
                                     nullptr, nullptr, nullptr);
                        sqlite3_close(db);
                    }},
        // The header's format bytes: SQLite would open the file read-only (write version)
        // or not at all (schema format) on every start.
        DamagedFile{"WriteVersionByte",
                    [](const std::string& p) {
                        std::filesystem::remove(p + "-wal");
                        // Changes the single byte at offset 18. The read version in the next byte
                        // is untouched, which is why SQLite can still open the file for reading.
                        WriteBytes(p, "\x07", 18);
                    }},
        DamagedFile{"SchemaFormatByte",
                    [](const std::string& p) {
                        std::filesystem::remove(p + "-wal");
                        // The schema format is a four-byte big-endian number starting at offset
                        // 44, so offset 47 is its low byte. The value becomes 9, above 4, the
                        // highest format SQLite knows.
                        WriteBytes(p, "\x09", 47);
                    }}),
    [](const auto& info) { return std::string(info.param.what); });

// The rounds run back to back, so a name built from the clock's seconds alone could come out the
// same twice. Finding two files shows that the second did not replace the first.
TEST_F(ProgressStoreTest, TwoDamagedFilesInOneSecondAreBothKept) {
    for (int round = 0; round < 2; ++round) {
        dir.Write(ProgressStore::kFileName, "garbage " + std::to_string(round));
        auto store = ProgressStore::OpenAt(dir.str());
        EXPECT_FALSE(store->IsInMemory());
    }
    EXPECT_EQ(AsideFiles(dir).size(), 2u);
}

TEST_F(ProgressStoreTest, UnwritableLocationFallsBackToMemoryWithOneWarning) {
    dir.Write("a-file", "x");
    // The parent is a regular file, so no folder can be created below it. Unlike a permission bit,
    // this stops root as well.
    const std::string below = (dir.path() / "a-file" / "hitchhaul").string();

    auto store = ProgressStore::OpenAt(below);
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_THAT(store->Notice(), HasSubstr(below));
    EXPECT_THAT(store->Notice(), HasSubstr("memory"));
    EXPECT_EQ(DebugLog::Lines().size(), 1u);
    store->SetInt("PlayerEarning", 1234);
    EXPECT_EQ(store->GetInt("PlayerEarning"), 1234);
}

// Another program holding the file's write lock: the write is kept for the session
// and the player is told once that progress is no longer being saved.
TEST_F(ProgressStoreTest, BlockedWriteKeepsProgressInMemory) {
    auto store = ProgressStore::OpenAt(dir.str());
    store->SetInt("PlayerEarning", 1000);
    store->SetInt("LevelLocked", 2);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
    // In WAL mode this lock shuts out other writers but not readers, so the store's next write
    // fails while its earlier data remains readable.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("PlayerEarning", 1500);
    // The lock is gone before the checks, yet the store is expected to stay in memory: one failed
    // write ends saving for this object.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store->IsInMemory());
    EXPECT_THAT(store->Notice(), HasSubstr("memory"));
    EXPECT_EQ(store->GetInt("PlayerEarning"), 1500);
    // This value was written before the lock, so the change to memory must bring along earlier
    // progress and not just the write that failed.
    EXPECT_EQ(store->GetInt("LevelLocked"), 2);
    store->SetInt("LevelLocked", 3);
    EXPECT_EQ(store->GetInt("LevelLocked"), 3);
    EXPECT_EQ(DebugLog::Lines().size(), 1u);
}

// Open and OpenInMemory each replace the one store that Instance returns. The 4 stays in the file
// while the memory store reads 0, and is found again on reopening.
TEST_F(ProgressStoreTest, ProcessWideStoreFollowsOpen) {
    ProgressStore::Open(dir.str()).SetInt("LevelLocked", 4);
    EXPECT_EQ(ProgressStore::Instance().Path(), DbPath());
    ProgressStore::OpenInMemory();
    EXPECT_TRUE(ProgressStore::Instance().IsInMemory());
    EXPECT_EQ(ProgressStore::Instance().GetInt("LevelLocked"), 0);
    EXPECT_EQ(ProgressStore::Open(dir.str()).GetInt("LevelLocked"), 4);
    // Leaves the process-wide store detached from this test's folder for whatever test runs next.
    ProgressStore::OpenInMemory();
}

TEST(ProgressStoreLocation, DefaultFollowsXdgDataHomeThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may stop being valid once setenv or unsetenv changes
    // the variable.
    std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/data/x", 1);
    EXPECT_EQ(ProgressStore::DefaultDataDir(), "/data/x/hitchhaul");
    unsetenv("XDG_DATA_HOME");
    // A HOME of the test's own, so the fallback is checked whatever the environment.
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", "/home/tester", 1);
    EXPECT_EQ(ProgressStore::DefaultDataDir(), "/home/tester/.local/share/hitchhaul");
    unsetenv("HOME");
    EXPECT_EQ(ProgressStore::DefaultDataDir(), "") << "no home: no default place";
    // Tests the pointer and not the copy, so a variable that was unset ends up unset again. The
    // checks above use EXPECT, which carries on after a failure, so this is still reached.
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
    // Needs no else branch: if the variable was unset at the start, the unsetenv above has already
    // left it that way.
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

}  // namespace
}  // namespace hh
