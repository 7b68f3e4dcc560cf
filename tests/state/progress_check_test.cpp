// A save opened with damaged or edited values: the player keeps their progress and is
// never locked out.

#include "game/state/progress_check.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/store/progress_store.h"
#include "game/state/game_manager.h"
#include "game/state/progress_keys.h"
#include "game/state/progress_startup.h"
#include "store/temp_dir.h"

namespace hh {
namespace {

namespace keys = progress_keys;

class StoredProgress : public ::testing::Test {
protected:
    void SetUp() override {
        DebugLog::SetEcho(false);
        DebugLog::Clear();
    }
    void TearDown() override { ProgressStore::OpenInMemory(); }

    Engine engine;  // the menu start's shared state

    // A save with real progress, then `sql` run on the file from outside the game.
    ProgressStore& OpenEdited(const std::string& sql) {
        {
            auto store = ProgressStore::OpenAt(dir.str());
            ProgressBatch batch(*store);
            batch.SetInt(keys::kRunningFirstTime, 6676);
            batch.SetInt(keys::kPlayerEarning, 48250);
            batch.SetInt(keys::kLevelLocked, 6);
            for (int i = 1; i < keys::kTruckCount; ++i) batch.SetInt(keys::TruckLockKey(i), 1);
            batch.SetInt("Voltrak3", 0);
        }
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open((dir.path() / ProgressStore::kFileName).c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
        ProgressStore& store = ProgressStore::Open(dir.str());
        CheckStoredProgress(store);
        return store;
    }

    hh::testing::TempDir dir;
};

// The marker damaged (text, binary, a fraction): the set-up must not run over the
// coins, the level and the trucks bought.
TEST_F(StoredProgress, DamagedMarkerKeepsTheProgress) {
    for (const char* value : {"'yes'", "x'01'", "0.5"}) {
        SCOPED_TRACE(value);
        ProgressStore& store = OpenEdited(std::string("UPDATE progress SET value = ") + value +
                                          " WHERE key = 'IAmRunningFirstTime'");
        EXPECT_NE(store.Notice().find("IAmRunningFirstTime"), std::string::npos) << store.Notice();
        RunMenuProgressStart(nullptr);
        EXPECT_EQ(store.GetInt(keys::kPlayerEarning), 48250);
        EXPECT_EQ(store.GetInt(keys::kLevelLocked), 6);
        EXPECT_EQ(store.GetInt("Voltrak3"), 0);
        EXPECT_EQ(store.GetInt("Voltrak4"), 1);
        EXPECT_EQ(store.GetInt(keys::kRunningFirstTime), 6676);
        EXPECT_FALSE(DebugLog::Contains("Running First Time"));
    }
    // Written back sound: the next start is quiet.
    DebugLog::Clear();
    EXPECT_EQ(ProgressStore::Open(dir.str()).Notice(), "");
}

// Even without the check at start-up, the menu does not take a damaged marker for a
// first run.
TEST_F(StoredProgress, MenuStartAloneDoesNotTakeADamagedMarkerForAFirstRun) {
    OpenEdited("");
    {
        sqlite3* db = nullptr;
        ProgressStore::OpenInMemory();  // closes the file
        sqlite3_open((dir.path() / ProgressStore::kFileName).c_str(), &db);
        sqlite3_exec(db, "UPDATE progress SET value = 'x' WHERE key = 'IAmRunningFirstTime'", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    }
    ProgressStore& store = ProgressStore::Open(dir.str());
    RunMenuProgressStart(nullptr);
    EXPECT_EQ(store.GetInt(keys::kPlayerEarning), 48250);
    EXPECT_FALSE(DebugLog::Contains("Running First Time"));
}

// A damaged selection, or one out of range, never lands on a truck for sale, even one
// whose lock is itself repaired in the same check.
TEST_F(StoredProgress, ARepairedSelectionIsATruckThePlayerOwns) {
    struct Case {
        const char* edit;
        int32_t reads;
    };
    const Case cases[] = {
        {"UPDATE progress SET value = 0 WHERE key = 'Voltrak6'; "
         "UPDATE progress SET value = 1 WHERE key = 'Voltrak3'; "
         "INSERT OR REPLACE INTO progress VALUES('SelectedVehcile', 40)", 5},
        {"UPDATE progress SET value = 7 WHERE key = 'Voltrak6'; "
         "INSERT OR REPLACE INTO progress VALUES('SelectedVehcile', 40)", 2},
        {"INSERT OR REPLACE INTO progress VALUES('Voltrak1', 1), ('SelectedVehcile', 'x')", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        ProgressStore& store = OpenEdited(c.edit);
        EXPECT_EQ(store.GetInt(keys::kSelectedVehicle), c.reads);
        EXPECT_EQ(store.GetInt(keys::TruckLockKey(c.reads)), 0);
    }
}

// A marker missing or 0 beside coins, levels and trucks: the set-up runs, but only
// once a copy of the save as it was is kept beside it.
TEST_F(StoredProgress, FirstRunSetUpOverProgressKeepsACopyFirst) {
    for (const char* edit : {"DELETE FROM progress WHERE key = 'IAmRunningFirstTime'",
                             "UPDATE progress SET value = 0 WHERE key = 'IAmRunningFirstTime'"}) {
        SCOPED_TRACE(edit);
        ProgressStore::OpenInMemory();
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(e.path());
        ProgressStore& store = OpenEdited(edit);
        RunMenuProgressStart(nullptr);
        EXPECT_EQ(store.GetInt(keys::kRunningFirstTime), kFirstRunMarker);
        std::vector<std::filesystem::path> copies;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().starts_with("progress.db.backup-")) copies.push_back(e.path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(DebugLog::Contains("Progress file " + (dir.path() / ProgressStore::kFileName).string() +
                                       " holds progress but no first-run marker; a copy was kept as " +
                                       copies[0].string() + " before the first-run set-up."));
        std::filesystem::create_directory(dir.path() / "copy");
        std::filesystem::copy_file(copies[0], dir.path() / "copy" / ProgressStore::kFileName);
        auto copy = ProgressStore::OpenAt(dir.str() + "/copy");
        EXPECT_EQ(copy->GetInt(keys::kPlayerEarning), 48250);
        EXPECT_EQ(copy->GetInt(keys::kLevelLocked), 6);
        EXPECT_EQ(copy->GetInt("Voltrak3"), 0);
        copy.reset();
        std::filesystem::remove_all(dir.path() / "copy");
    }
    // A save with nothing in it yet needs no copy.
    ProgressStore::OpenInMemory();
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(e.path());
    ProgressStore::Open(dir.str());
    RunMenuProgressStart(nullptr);
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_FALSE(e.path().filename().string().starts_with("progress.db.backup-")) << e.path();
}

TEST_F(StoredProgress, ValuesOutOfTheirRangeAreBroughtIntoItWithALogLine) {
    struct Case {
        const char* key;
        int32_t stored;
        int32_t reads;
        const char* range;  // as the log line names it
    };
    const Case cases[] = {
        {"LevelLocked", -3, 0, "0-14"},     {"LevelLocked", 27, 14, "0-14"},   {"LevelLocked", 14, 14, "0-14"},
        // Trucks 2, 4, 5 and 6 are for sale: a selection put back in range lands on the
        // nearest truck owned.
        {"SelectedVehcile", 9, 2, "0-5"},   {"SelectedVehcile", -1, 0, "0-5"}, {"Voltrak2", 7, 1, "0-1"},
        {"Voltrak2", -1, 0, "0-1"},         {"Audio", 5, 0, "0-1"},            {"Audio", 1, 1, "0-1"},
        {"PlayerEarning", -2000000000, -2000000000, ""}, {"IAmRunningFirstTime", -5, -5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        DebugLog::Clear();
        ProgressStore& store = OpenEdited("INSERT OR REPLACE INTO progress VALUES('" + std::string(c.key) + "', " +
                                          std::to_string(c.stored) + ")");
        EXPECT_EQ(store.GetInt(c.key), c.reads);
        EXPECT_EQ(DebugLog::Contains("Progress value " + std::string(c.key) + " = " + std::to_string(c.stored) +
                                     " is outside " + c.range + "; it now reads " + std::to_string(c.reads)),
                  c.reads != c.stored);
        // Put right on disk, not only for this session.
        EXPECT_EQ(ProgressStore::Open(dir.str()).GetInt(c.key), c.reads);
    }
}

}  // namespace
}  // namespace hh
