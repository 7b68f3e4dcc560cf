/*
 * Checks what the menu does to the player's progress at start-up, together with the unlock calls,
 * the earnings sum and the session board. Most tests write keys into the in-memory store, call the
 * game function and read the same keys back. The functions take no store argument, so the fixture
 * replaces the shared instance before and after each test. The board belongs to the engine alive
 * at the time, which is why the fixture keeps one as a member.
 */
#include "game/state/progress_startup.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/store/localization.h"
#include "engine/store/progress_store.h"
#include "game/state/earnings.h"
#include "game/state/game_manager.h"
#include "game/state/progress_keys.h"

namespace hh {
namespace {

namespace keys = progress_keys;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// A fresh install: an empty in-memory store, the shared state as at process start.
class MenuProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProgressStore::OpenInMemory();
        // The log is shared by the whole process: a line left by an earlier test would otherwise
        // satisfy, or break, the "Running First Time" checks.
        DebugLog::Clear();
    }
    // Later tests in the same process must not find the values written here.
    void TearDown() override { ProgressStore::OpenInMemory(); }
    ProgressStore& store() { return ProgressStore::Instance(); }
    Engine engine;  // owns the shared state, fresh for each test
    // A player who has been through the first run before.
    void AlreadySetUp() { store().SetInt(keys::kRunningFirstTime, 6676); }

    // No tables are loaded, as these tests look only at the name of the current language, which
    // begins as English.
    Localization loc;
};

TEST_F(MenuProgressTest, FreshInstallStartsWithOneTruckOneLevelAndChinese) {
    // A new board already holds 0 in both fields; other values are needed for the zeros below to
    // prove a reset.
    GameManager::Instance().mission_no = 4;
    GameManager::Instance().vehicle_number = 3;

    RunMenuProgressStart(&loc);

    // The floor alone would also turn an absent balance, read as 0, into 1000. The marker and the
    // truck locks are what show that the set-up ran.
    EXPECT_EQ(store().GetInt(keys::kPlayerEarning), 1000);
    EXPECT_EQ(store().GetInt(keys::kRunningFirstTime), 6676);
    EXPECT_EQ(store().GetInt(keys::kLevelLocked), 0);
    EXPECT_EQ(store().GetInt("Voltrak1"), 0);
    // A lock of 1 means for sale and 0 means owned. An absent key reads 0 too, so these five must
    // really have been written.
    for (const char* truck : {"Voltrak2", "Voltrak3", "Voltrak4", "Voltrak5", "Voltrak6"})
        EXPECT_EQ(store().GetInt(truck), 1) << truck;
    EXPECT_EQ(store().GetInt(keys::kAudio), 0);
    EXPECT_EQ(GameManager::Instance().mission_no, 0);
    EXPECT_EQ(GameManager::Instance().vehicle_number, 0);
    EXPECT_EQ(loc.Current(), "Chinese");
    EXPECT_TRUE(DebugLog::Contains("Running First Time"));
}

TEST_F(MenuProgressTest, LaterStartsKeepTheProgressMade) {
    RunMenuProgressStart(&loc);
    // Each value from here on differs from what the set-up writes, so a second set-up would show
    // in every check.
    store().SetInt(keys::kPlayerEarning, 4321);
    store().SetInt(keys::kLevelLocked, 5);
    store().SetInt("Voltrak3", 0);
    loc.SetCurrent("English");
    GameManager::Instance().mission_no = 2;
    // Drops the line logged by the first start, so that the last check speaks for the second start
    // only.
    DebugLog::Clear();

    RunMenuProgressStart(&loc);

    EXPECT_EQ(store().GetInt(keys::kPlayerEarning), 4321);
    EXPECT_EQ(store().GetInt(keys::kLevelLocked), 5);
    EXPECT_EQ(store().GetInt("Voltrak3"), 0);
    EXPECT_EQ(loc.Current(), "English");
    EXPECT_EQ(GameManager::Instance().mission_no, 2);
    EXPECT_FALSE(DebugLog::Contains("Running First Time"));
}

// A cleared marker runs the set-up again over earlier progress.
TEST_F(MenuProgressTest, ClearedMarkerRunsTheSetUpAgain) {
    // The marker is absent because the fixture's store starts empty. The balance goes from 50000
    // down to 1000, which the floor would never do: the set-up overwrites.
    store().SetInt(keys::kPlayerEarning, 50000);
    store().SetInt(keys::kLevelLocked, 7);
    store().SetInt("Voltrak4", 0);
    RunMenuProgressStart(nullptr);
    EXPECT_EQ(store().GetInt(keys::kPlayerEarning), 1000);
    EXPECT_EQ(store().GetInt(keys::kLevelLocked), 0);
    EXPECT_EQ(store().GetInt("Voltrak4"), 1);
    EXPECT_EQ(loc.Current(), "English");  // no facility given, no language chosen
}

TEST_F(MenuProgressTest, BalanceIsRaisedToTheFloorOnly) {
    const std::pair<int32_t, int32_t> cases[] = {
        {999, 1000}, {1000, 1000}, {1001, 1001}, {0, 1000}, {-250, 1000}, {kMin, 1000}, {kMax, kMax}};
    for (auto [before, after] : cases) {
        // Without the marker the set-up would run instead and write 1000 over 1001 and kMax as
        // well.
        AlreadySetUp();
        store().SetInt(keys::kPlayerEarning, before);
        RunMenuProgressStart(&loc);
        EXPECT_EQ(store().GetInt(keys::kPlayerEarning), after) << "balance " << before;
    }
}

TEST_F(MenuProgressTest, UnlockAllLevelsSetsNineEvenWhenHigher) {
    // 15 comes down to 9: the call writes a fixed level and does not keep the higher of the two.
    for (int32_t before : {0, 3, 9, 15}) {
        store().SetInt(keys::kLevelLocked, before);
        UnlockAllLevels();
        EXPECT_EQ(store().GetInt(keys::kLevelLocked), 9) << "was " << before;
    }
}

TEST_F(MenuProgressTest, UnlockAllBusesLeavesTheFirstTruckAlone) {
    RunMenuProgressStart(&loc);
    store().SetInt("Voltrak1", 1);  // whatever it holds, it is not touched
    UnlockAllBuses();
    EXPECT_EQ(store().GetInt("Voltrak1"), 1);
    // Index 0 is Voltrak1, which still holds 1 here, so the loop begins at 1.
    for (int i = 1; i < keys::kTruckCount; ++i) EXPECT_EQ(store().GetInt(keys::TruckLockKey(i)), 0) << i;
    EXPECT_EQ(store().GetInt(keys::kLevelLocked), 0);
}

TEST_F(MenuProgressTest, UnlockAllOpensTrucksAndLevels) {
    RunMenuProgressStart(&loc);
    UnlockAll();
    EXPECT_EQ(store().GetInt(keys::kLevelLocked), 9);
    for (int i = 0; i < keys::kTruckCount; ++i) EXPECT_EQ(store().GetInt(keys::TruckLockKey(i)), 0) << i;
}

TEST_F(MenuProgressTest, EarningsSaturateAtThe32BitLimits) {
    struct Case {
        int32_t balance, delta, expected;
    };
    // kMax - 10 plus 100 would pass the limit by 90 and stops at kMax, while kMax + kMin is -1 and
    // needs no clamping. 1000 - 1500 gives -500: the floor of 1000 belongs to the menu start, not
    // to this sum.
    const Case cases[] = {
        {1000, 500, 1500},        {1000, -1500, -500},      {kMax - 10, 100, kMax}, {kMax, kMax, kMax},
        {kMin + 5, -100, kMin},   {kMin, kMin, kMin},       {kMax, kMin, -1},       {kMax, 0, kMax},
    };
    for (const auto& c : cases) {
        store().SetInt(keys::kPlayerEarning, c.balance);
        // The returned balance and the stored one must agree, so both are checked.
        EXPECT_EQ(AddToEarnings(c.delta), c.expected) << c.balance << " + " << c.delta;
        EXPECT_EQ(store().GetInt(keys::kPlayerEarning), c.expected) << c.balance << " + " << c.delta;
    }
}

// One board per engine (a play session), kept across scene loads; a new engine starts
// from the initial values.
TEST(GameManagerTest, StartsWithTheInitialValuesAndIsOnePerEngine) {
    {
        // The inner block destroys this engine before the second is built, so the two never exist
        // together.
        Engine first;
        GameManager::Instance().mission_no = 7;
        GameManager::Instance().end_mission_time = "01:23";
        // An empty scene is enough: only the load itself matters, as the board has to survive it.
        first.RegisterScene("Empty", [](Scene&) {});
        first.LoadScene("Empty");
        EXPECT_EQ(&GameManager::Instance(), &first.Session<GameManager>());
        EXPECT_EQ(GameManager::Instance().mission_no, 7);
    }

    Engine second;
    const GameManager& gm = GameManager::Instance();
    EXPECT_FALSE(gm.isTrailerAttach);
    EXPECT_FALSE(gm.isMissionDone);
    EXPECT_FALSE(gm.isToBusUnLock);
    EXPECT_TRUE(gm.isGamePlay);
    EXPECT_TRUE(gm.isFromMainMenu);
    EXPECT_EQ(gm.mission_no, 0);
    EXPECT_EQ(gm.vehicle_number, 0);
    EXPECT_EQ(gm.unlock_vehicle_index, 0);
    EXPECT_EQ(gm.mission_reward, 0);
    EXPECT_EQ(gm.end_mission_time, "00:00");
}

}  // namespace
}  // namespace hh
