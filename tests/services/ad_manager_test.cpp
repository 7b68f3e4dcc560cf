/*
 * Checks the ad service from both ends: calls going out to the host as named hooks, and rewards
 * coming back in. SetAction both puts an action on the engine's MyRewardCallBack list and asks the
 * host for a video; RewardCallBack later runs the newest entry and leaves the list empty. The
 * tests either call RewardCallBack directly, which pays at once, or let a host deliver it, which
 * takes an engine step. They run against a recording host, the desktop host or no host at all.
 */
#include "game/services/ad_manager.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/host/desktop_host.h"
#include "engine/host/recording_host.h"
#include "game/services/reward_call_back_scripts.h"
#include "tests/core/engine_fixture.h"

namespace hh {
namespace {

using test::kFrame;

// A running engine with a host that records the hooks, two scenes to move between, and
// a clean reward list.
class AdServiceTest : public test::SceneWithClock {
protected:
    // The base class is built first, so engine already exists when the host is added to it. The
    // log is reached through static calls and outlives a test, so it is cleared to keep an earlier
    // test's lines from satisfying a Contains check.
    AdServiceTest() : host(engine.AddSystem<RecordingHost>()) {
        DebugLog::Clear();
        engine.RegisterScene("MainMenu", [](Scene& s) { s.CreateObject("Menu"); });
        engine.RegisterScene("GamePlay", [](Scene& s) { s.CreateObject("Road"); });
        engine.LoadScene("MainMenu");
    }

    RecordingHost& host;
};

// No frame is stepped before the check, so a hook that was queued for later would be missing from
// the list. Three entries differ from the method called: SetAction records "ShowVideo", ExitGame
// records "Exit", and ShowAD records its own argument.
TEST_F(AdServiceTest, EachOperationCallsItsHookAtOnce) {
    ADManager& ads = ADManager::Instance();
    ads.ShowYS();
    ads.ShowStartGame();
    ads.ShowPause();
    ads.ShowDie();
    ads.SetAction([] {});
    ads.ShowCtrl();
    ads.CleanPackageData();
    ads.ExitGame();
    ads.ShowAD("Time");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ShowYS", "ShowStartGame", "ShowPause", "ShowDie",
                                                    "ShowVideo", "ShowCtrl", "CleanPackageData", "Exit",
                                                    "Time"}));
}

TEST_F(AdServiceTest, OneServiceObjectSurvivesSceneLoads) {
    ADManager* first = &ADManager::Instance();
    // This object name is also the receiver name that host messages are addressed to, so it has to
    // stay the same across loads.
    EXPECT_EQ(engine.Find("ShowADManager"), &first->gameObject());

    engine.LoadScene("GamePlay");
    StepFrames(1);
    engine.LoadScene("MainMenu");
    StepFrames(1);

    EXPECT_EQ(&ADManager::Instance(), first);
    ASSERT_NE(engine.Find("ShowADManager"), nullptr);
    EXPECT_TRUE(first->IsActiveAndEnabled());
}

// RewardCallBack pays one reward per video: the newest ask's, exactly once, however
// many asks came before the video was watched.
TEST_F(AdServiceTest, EachVideoPaysTheNewestAskOnce) {
    struct Case {
        int pending;
        std::vector<int> expectedRuns;
    };
    // With three asks pending the actions would push 0, 1 and 2; the reward runs just the last,
    // giving {2}, and the two older ones are dropped unpaid. With none pending the reward must do
    // nothing.
    for (const Case& c : {Case{0, {}}, Case{1, {0}}, Case{2, {1}}, Case{3, {2}}}) {
        SCOPED_TRACE(c.pending);
        RewardCallBackScripts::Of(engine).MyRewardCallBack.clear();
        std::vector<int> runs;
        host.calls.clear();
        // i is captured by value so that each action keeps its own number, while runs is a local
        // of this loop pass. The list therefore has to be empty before the pass ends, or a later
        // reward would write to a dead vector.
        for (int i = 0; i < c.pending; ++i) ADManager::Instance().SetAction([&runs, i] { runs.push_back(i); });
        EXPECT_EQ(host.calls, std::vector<std::string>(c.pending, "ShowVideo"));  // every ask reaches the host

        ADManager::Instance().RewardCallBack();
        EXPECT_EQ(runs, c.expectedRuns);
        EXPECT_TRUE(RewardCallBackScripts::Of(engine).MyRewardCallBack.empty());

        ADManager::Instance().RewardCallBack();  // a second reward pays nothing again
        EXPECT_EQ(runs, c.expectedRuns);
    }
}

// The list has to be emptied before the action runs. Clearing it afterwards would also throw away
// the ask made inside the action, and that video would never pay.
TEST_F(AdServiceTest, VideoAskedForDuringARewardWaitsForTheNextOne) {
    std::vector<std::string> runs;
    ADManager::Instance().SetAction([&] {
        runs.push_back("first");
        ADManager::Instance().SetAction([&] { runs.push_back("asked during the reward"); });
    });

    ADManager::Instance().RewardCallBack();
    EXPECT_EQ(runs, std::vector<std::string>{"first"});
    ASSERT_EQ(RewardCallBackScripts::Of(engine).MyRewardCallBack.size(), 1u);
    EXPECT_EQ(host.calls.back(), "ShowVideo");

    ADManager::Instance().RewardCallBack();
    EXPECT_EQ(runs, (std::vector<std::string>{"first", "asked during the reward"}));
    EXPECT_TRUE(RewardCallBackScripts::Of(engine).MyRewardCallBack.empty());
}

TEST_F(AdServiceTest, HostMessageReachesTheServiceOnTheMainThreadAtAFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    // A default thread id stands for no thread, so the comparison below can't pass unless the
    // action ran.
    std::thread::id ranOn;
    int paid = 0;
    ADManager::Instance().SetAction([&] {
        ranOn = std::this_thread::get_id();
        ++paid;
    });

    // The host answers from its own thread, as Android's UI thread does.
    std::thread([&] { host.Post("ShowADManager", "RewardCallBack"); }).join();
    // The posting thread has been joined, so paid can be read without a lock, and zero here shows
    // that Post queues the message instead of running it on the caller's thread.
    EXPECT_EQ(paid, 0);

    StepFrames(1);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(ranOn, mainThread);
}

TEST_F(AdServiceTest, UnknownReceiversAndOperationsAreIgnoredWithALogLine) {
    int paid = 0;
    ADManager::Instance().SetAction([&] { ++paid; });

    host.Post("Player", "RewardCallBack");
    host.Post("ShowADManager", "GiveCoins");
    // The trailing newline makes this a different name. If names were trimmed before the lookup,
    // this message would pay the pending action.
    host.Post("ShowADManager\n", "RewardCallBack");
    StepFrames(1);

    EXPECT_EQ(paid, 0);
    // An ignored message must not use up the ask: the action is still there for a proper reward.
    EXPECT_EQ(RewardCallBackScripts::Of(engine).MyRewardCallBack.size(), 1u);
    EXPECT_TRUE(DebugLog::Contains("host: no receiver 'Player'; message 'RewardCallBack' ignored"));
    EXPECT_TRUE(DebugLog::Contains("host: 'ShowADManager' has no operation 'GiveCoins'; ignored"));
    // Control characters from outside never reach the log as they are.
    EXPECT_TRUE(DebugLog::Contains("host: no receiver 'ShowADManager?'; message 'RewardCallBack' ignored"));
}

TEST(AdServiceWithoutHost, EveryHookDoesNothing) {
    Engine bare;  // no host system
    int paid = 0;
    ADManager& ads = ADManager::Instance();
    ads.ShowYS();
    ads.SetAction([&] { ++paid; });
    bare.Step(kFrame);
    EXPECT_EQ(paid, 0);
    // The ask is listed even though no host can show the video. It stays pending, because nothing
    // here ever sends the reward.
    EXPECT_EQ(RewardCallBackScripts::Of(bare).MyRewardCallBack.size(), 1u);
}

// The desktop game's stand-in for the ad network.
class DesktopHostTest : public test::SceneWithClock {
protected:
    DesktopHostTest() { DebugLog::Clear(); }
};

TEST_F(DesktopHostTest, LogsEveryHookCall) {
    engine.AddSystem<DesktopHost>();
    ADManager::Instance().ShowYS();
    ADManager::Instance().ShowAD("Time");
    EXPECT_TRUE(DebugLog::Contains("host: ShowYS"));
    EXPECT_TRUE(DebugLog::Contains("host: Time"));
}

TEST_F(DesktopHostTest, SimulatedVideoPaysAboutTwoRealSecondsLaterEvenWhenPaused) {
    engine.AddSystem<DesktopHost>(true);
    const std::thread::id mainThread = std::this_thread::get_id();
    int paid = 0;
    // Starts at a value that can't lie near the delay, so an action that never ran fails the time
    // check too.
    double paidAtRealTime = -1.0;
    std::thread::id ranOn;
    ADManager::Instance().SetAction([&] {
        ++paid;
        paidAtRealTime = engine.clock.realtime;
        ranOn = std::this_thread::get_id();
    });
    // The not-enough-coins panel slows the game right down; the reward must not wait
    // for game time.
    engine.clock.timeScale = 0.001;

    // These 180 frames are about three real seconds, but at this scale only about 0.003 seconds of
    // game time. A delay counted in game time would be nowhere near done.
    StepFrames(60 * 3);

    EXPECT_EQ(paid, 1);
    // The clock reading can be compared directly with the delay because the ask was made before
    // this test stepped a frame. The reward lands on a frame, hence the tolerance of two.
    EXPECT_NEAR(paidAtRealTime, DesktopHost::kRewardDelay, 2 * kFrame);
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_TRUE(RewardCallBackScripts::Of(engine).MyRewardCallBack.empty());
}

TEST_F(DesktopHostTest, WithoutSimulatedAdsNoVideoIsEverEarned) {
    engine.AddSystem<DesktopHost>(false);
    int paid = 0;
    ADManager::Instance().SetAction([&] { ++paid; });
    // Five seconds is well past the delay of about two, so a reward that was merely late would
    // still show up.
    StepFrames(60 * 5);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(DebugLog::Contains("host: ShowVideo"));
}

}  // namespace
}  // namespace hh
