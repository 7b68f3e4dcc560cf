// The mission countdown of the gameplay controller: the limit shown while waiting, the
// 59-second minutes, the red blink at 00:10 and the time-up branch.

#include <set>

#include "tests/gameplay/gameplay_fixture.h"

namespace hh::test {
namespace {

class CountdownTest : public GameplayScene {
protected:
    void LoadWithLimit(int32_t minutes, int32_t seconds) {
        missions[0].minutes = minutes;
        missions[0].seconds = seconds;
        Load();
    }
    // Steps until the whole-second clock reads `second`.
    void StepToWholeSecond(int32_t second) {
        while (WholeSeconds() < second) engine.Step(kFrame);
    }
};

TEST_F(CountdownTest, WaitingShowsTheLimitUntilTheFirstHitch) {
    struct Case {
        int32_t minutes, seconds;
        const char* shown;
    };
    for (const Case& c : {Case{2, 5, "02:05"}, Case{12, 30, "12:30"}, Case{0, 0, "00:00"}, Case{1, 0, "01:00"},
                          Case{0, 10, "00:10"}}) {
        SCOPED_TRACE(c.shown);
        LoadWithLimit(c.minutes, c.seconds);
        StepSeconds(3.0);
        EXPECT_EQ(Display(), c.shown);
        EXPECT_FALSE(Handler().CountdownRunning());
        EXPECT_FALSE(FailedShown());
    }
}

TEST_F(CountdownTest, ZeroLimitFailsOnTheFirstFrameAfterTheHitch) {
    LoadWithLimit(0, 0);
    HitchTrailer(0);
    ASSERT_TRUE(Handler().CountdownRunning());
    engine.Step(kFrame);
    EXPECT_TRUE(FailedShown());
    EXPECT_EQ(Display(), "00:00");
}

// A minute of the countdown has 59 seconds: 1:00 runs 59 s of game time, shows 00:59
// first and 00:01 last while running, never mm:00 once counting has begun, and 00:00
// once the time is up.
TEST_F(CountdownTest, OneMinuteLastsFiftyNineSecondsAndEndsOnZero) {
    LoadWithLimit(1, 0);
    StepSeconds(2.5);
    HitchTrailer(0);
    engine.Step(kFrame);
    const int32_t first = WholeSeconds();
    EXPECT_EQ(Display(), "00:59");

    std::set<std::string> shown{Display()};
    while (WholeSeconds() < first + 58) {
        engine.Step(kFrame);
        shown.insert(Display());
    }
    EXPECT_FALSE(FailedShown());
    EXPECT_EQ(Display(), "00:01");
    EXPECT_EQ(shown.size(), 59u);  // 00:59 .. 00:01
    EXPECT_EQ(shown.count("00:00"), 0u);
    EXPECT_EQ(shown.count("01:00"), 0u);

    StepToWholeSecond(first + 59);
    EXPECT_TRUE(FailedShown());
    EXPECT_EQ(Display(), "00:00");
}

TEST_F(CountdownTest, MinuteRollsOverInPlaceOfTheZeroSecond) {
    LoadWithLimit(2, 1);
    HitchTrailer(0);
    engine.Step(kFrame);
    const int32_t first = WholeSeconds();
    EXPECT_EQ(Display(), "02:01");
    StepToWholeSecond(first + 1);
    EXPECT_EQ(Display(), "01:59");
    StepToWholeSecond(first + 1 + 58);
    EXPECT_EQ(Display(), "01:01");
    StepToWholeSecond(first + 1 + 59);
    EXPECT_EQ(Display(), "00:59");
}

// At 00:10 the display turns red and one endless blink starts, however many frames the
// second lasts; the red and the blink carry on into the next mission.
TEST_F(CountdownTest, TenSecondsLeftTurnsRedAndStartsOneBlink) {
    LoadWithLimit(0, 10);
    StepSeconds(7.0);  // the objective banner's fades are over
    const size_t tweensBefore = engine.tweens.Count();
    Text& display = *Handler().mission_time_text;

    HitchTrailer(0);
    engine.Step(kFrame);
    EXPECT_EQ(Display(), "00:10");
    EXPECT_EQ(glm::vec3(display.color), glm::vec3(1.0f, 0.0f, 0.0f));

    const int32_t first = WholeSeconds();
    while (WholeSeconds() < first + 2) engine.Step(kFrame);  // all of 00:10, into 00:08
    EXPECT_EQ(Display(), "00:08");
    EXPECT_EQ(engine.tweens.Count(), tweensBefore + 1);
    EXPECT_TRUE(engine.tweens.IsTweening(display));

    // One blink, not a pile of them: over a second the opacity swings right down to 0
    // and back up, as a single 1 s fade going back and forth does.
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 120; ++i) {
        engine.Step(kFrame);
        low = std::min(low, display.color.a);
        high = std::max(high, display.color.a);
    }
    EXPECT_LT(low, 0.05f);
    EXPECT_GT(high, 0.95f);
}

TEST_F(CountdownTest, TimeUpRepeatsEveryFrameButShowsThePanelOnce) {
    LoadWithLimit(0, 2);
    HitchTrailer(0);
    StepSeconds(4.0);
    EXPECT_TRUE(FailedShown());
    EXPECT_EQ(Display(), "00:00");
    StepSeconds(1.0);
    EXPECT_EQ(HostCalls("ShowYS"), 1);
}

TEST_F(CountdownTest, CountdownFollowsTheScaledClock) {
    LoadWithLimit(0, 30);
    HitchTrailer(0);
    engine.Step(kFrame);
    engine.clock.timeScale = 0.01;
    StepSeconds(60.0);  // 0.6 s of game time
    EXPECT_EQ(Display(), "00:30");
    EXPECT_FALSE(FailedShown());
}

TEST_F(CountdownTest, DetachDoesNotStopTheCountdownAndRehitchDoesNotRestartIt) {
    LoadWithLimit(1, 0);
    HitchTrailer(0);
    engine.Step(kFrame);
    const int32_t first = WholeSeconds();
    while (WholeSeconds() < first + 5) engine.Step(kFrame);
    EXPECT_EQ(Display(), "00:54");

    Hitch().DetachTrailer();
    while (WholeSeconds() < first + 10) engine.Step(kFrame);
    EXPECT_EQ(Display(), "00:49");

    HitchTrailer(0);
    engine.Step(kFrame);
    EXPECT_EQ(Display(), "00:49");
}

}  // namespace
}  // namespace hh::test
