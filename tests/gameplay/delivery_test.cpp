// A delivery from the zone's point of view and the controller's bookkeeping: the 3 s
// wait, leaving and coming back, the slowed clock, the recorded time, the reward, the
// level unlock and the next mission.

#include <limits>

#include "engine/render/material.h"
#include "engine/ui/text_mesh.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace hh::test {
namespace {

class DeliveryTest : public GameplayScene {};

TEST_F(DeliveryTest, TrailerMustStayThreeSecondsOfGameTime) {
    struct Case {
        double stay;
        bool delivered;
    };
    for (const Case& c : {Case{2.9, false}, Case{3.0, true}}) {
        SCOPED_TRACE(c.stay);
        Load(kQuarter);
        HitchTrailer(0);
        GameObject& trailer = Trailer(0);
        // 0.1 s frames add up exactly enough: the routine resumes on the frame whose
        // clock reaches the end of the wait.
        EnterZone(trailer);
        StepSeconds(c.stay, 0.1);
        EXPECT_EQ(CompletedShown(), c.delivered);
    }
}

TEST_F(DeliveryTest, LeavingStopsTheWaitAndComingBackStartsItAgain) {
    Load();
    HitchTrailer(0);
    GameObject& trailer = Trailer(0);
    EnterZone(trailer);
    EnterZone(trailer);  // a second entry runs a wait of its own
    StepSeconds(2.0);
    LeaveZone(trailer);  // stops them all
    StepSeconds(2.0);
    EXPECT_FALSE(CompletedShown());
    EXPECT_EQ(Zone().RunningRoutines(ParkingPoint::kRoutineName), 0);

    EnterZone(trailer);
    StepSeconds(2.9);
    EXPECT_FALSE(CompletedShown());
    StepSeconds(0.2);
    EXPECT_TRUE(CompletedShown());
    EXPECT_EQ(Game().mission_no, 1);
}

TEST_F(DeliveryTest, SlowedClockStretchesTheWait) {
    Load();
    HitchTrailer(0);
    engine.clock.timeScale = 0.01;
    EnterZone(Trailer(0));
    StepSeconds(295.0, 0.5);
    EXPECT_FALSE(CompletedShown());
    StepSeconds(10.0, 0.5);
    EXPECT_TRUE(CompletedShown());
}

TEST_F(DeliveryTest, RecordsTheCountdownTextOfTheCompletingFrame) {
    Load(kQuarter);
    StepSeconds(0.75, kQuarter);  // clock at 1.0
    HitchTrailer(1);
    engine.Step(kQuarter);  // first counted frame: 01:59 at whole second 1
    StepSeconds(20.0 - 1.25, kQuarter);
    ASSERT_DOUBLE_EQ(engine.clock.time, 20.0);
    EnterZone(Trailer(1));
    StepSeconds(3.0, kQuarter);  // completes on the frame at 23 s: 59 + 1 - 23 = 37
    EXPECT_EQ(Game().end_mission_time, "01:37");
    EXPECT_FALSE(Game().isTrailerAttach);
}

TEST_F(DeliveryTest, DeliveryCreditsUnlocksAndSetsUpTheNextMission) {
    ProgressStore::Instance().SetInt(progress_keys::kPlayerEarning, 1000);
    Load();
    const glm::vec3 truckAt = Truck().Position();
    std::vector<Handle<GameObject>> delivered = ActiveMission().trailers;
    Deliver(1);

    EXPECT_TRUE(CompletedShown());
    EXPECT_EQ(Coins(), 1750);
    EXPECT_EQ(ProgressStore::Instance().GetInt(progress_keys::kLevelLocked), 1);
    EXPECT_EQ(Game().mission_no, 1);
    EXPECT_FALSE(Game().isMissionDone);
    EXPECT_FALSE(Game().isTrailerAttach);
    EXPECT_FALSE(Mission(0)->ActiveSelf());
    EXPECT_TRUE(Mission(1)->ActiveSelf());
    EXPECT_EQ(Display(), "02:00");
    EXPECT_FALSE(Handler().CountdownRunning());
    EXPECT_EQ(Truck().Position(), truckAt);

    engine.Step(kFrame);
    for (const Handle<GameObject>& t : delivered) EXPECT_FALSE(t);  // the delivered one too
    ASSERT_EQ(ActiveMission().trailers.size(), 3u);
    EXPECT_EQ(Trailer(0).name, "IronTrailer(Clone)");
    EXPECT_LT(glm::distance(engine.Find("ParkingPoint")->Position(), DeliveryPlace(1)), 1e-4f);
}

TEST_F(DeliveryTest, LevelUnlocksOnlyWhenTheHighestOpenLevelIsDelivered) {
    struct Case {
        int32_t mission, levelLocked, levelLockedAfter;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{2, 5, 5}, Case{3, 3, 4}}) {
        SCOPED_TRACE(c.mission);
        ProgressStore::Instance().SetInt(progress_keys::kLevelLocked, c.levelLocked);
        Game().mission_no = c.mission;
        Load();
        Deliver(0);
        EXPECT_EQ(ProgressStore::Instance().GetInt(progress_keys::kLevelLocked), c.levelLockedAfter);
        EXPECT_EQ(Game().mission_no, c.mission + 1);
    }
}

TEST_F(DeliveryTest, LastMissionCreditsButGoesNoFurther) {
    ProgressStore::Instance().SetInt(progress_keys::kLevelLocked, 14);
    ProgressStore::Instance().SetInt(progress_keys::kPlayerEarning, 1000);
    Game().mission_no = 14;
    Load();
    Deliver(2);

    EXPECT_EQ(Coins(), 2200);
    EXPECT_EQ(ProgressStore::Instance().GetInt(progress_keys::kLevelLocked), 14);
    EXPECT_EQ(Game().mission_no, 14);
    EXPECT_TRUE(Game().isMissionDone);
    EXPECT_FALSE(Mission(14)->ActiveSelf());
    EXPECT_EQ(Display(), "");

    // The countdown keeps stepping on zero values and, the mission being done, never fails.
    StepSeconds(5.0);
    EXPECT_TRUE(Handler().CountdownRunning());
    EXPECT_FALSE(FailedShown());
    // And no trailer can be hitched any more.
    EXPECT_EQ(Hitch().trailer.get(), nullptr);
}

// A delivery after the time ran out still books in full.
TEST_F(DeliveryTest, CompletionAfterTheTimeRanOutStillRuns) {
    missions[0].minutes = 0;
    missions[0].seconds = 0;
    ProgressStore::Instance().SetInt(progress_keys::kPlayerEarning, 1000);
    Load();
    HitchTrailer(0);
    StepSeconds(0.5);
    ASSERT_TRUE(FailedShown());
    ASSERT_DOUBLE_EQ(engine.clock.timeScale, 0.001);
    EnterZone(Trailer(0));
    StepSeconds(3001.0, 1.0);
    EXPECT_TRUE(CompletedShown());
    EXPECT_EQ(Coins(), 1500);
}

// Rewards and purchases move the balance up to the 32-bit limits and no further.
TEST_F(DeliveryTest, EarningsSaturateInsteadOfWrapping) {
    struct Case {
        int32_t balance;
        const char* label;
        int32_t after;
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    for (const Case& c : {Case{kMax - 100, "Reward\n750$", kMax}, Case{kMin + 100, "Reward\n-500$", kMin},
                          Case{1000, "Reward\n750$", 1750}}) {
        SCOPED_TRACE(c.label);
        ProgressStore::Instance().SetInt(progress_keys::kPlayerEarning, c.balance);
        Game().mission_no = 0;
        Load();
        Trailer(0).Child(0)->GetComponent<TextMesh>()->text = c.label;
        Deliver(0);
        EXPECT_EQ(Coins(), c.after);
    }
}

TEST_F(DeliveryTest, ZoneSurfaceScrollsWithTheGameClock) {
    Load(kQuarter);
    StepSeconds(10.0 - kQuarter, kQuarter);
    ASSERT_DOUBLE_EQ(engine.clock.time, 10.0);
    const Material& own = *Zone().rend->material;
    EXPECT_EQ(own.GetTextureOffset("_MainTex"), glm::vec2(0.0f, 5.0f));
}

}  // namespace
}  // namespace hh::test
