#include "engine/platform/frame_pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace hh {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

// Runs frames of the given lengths (ms) through the pacer, waiting as it says, and
// returns when each frame began (ms after the first began).
std::vector<double> Starts(FramePacer& pacer, const std::vector<double>& lengthsMs, int cap) {
    Clock::time_point now{};
    const Clock::time_point origin = now;
    std::vector<double> starts;
    for (double ms : lengthsMs) {
        starts.push_back(std::chrono::duration<double, std::milli>(now - origin).count());
        now += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
        const Clock::duration wait = pacer.WaitAfterFrame(now, cap);
        EXPECT_GE(wait, Clock::duration::zero());
        now += wait;
    }
    return starts;
}

// The beat starts when the first frame ends; from there on quick frames begin a period
// apart.
TEST(FramePacer, QuickFramesBeginOnTheCapsBeat) {
    FramePacer pacer;
    const std::vector<double> s = Starts(pacer, std::vector<double>(10, 4.0), 50);
    for (size_t i = 2; i < s.size(); ++i) EXPECT_NEAR(s[i] - s[i - 1], 20.0, 1e-3) << "frame " << i;
}

// Frames of 12 and 20 ms in turn average 16 ms, under a 60th of a second: the long
// ones are made up by the short ones, so sixty frames take a second, not the 1.1 s that
// waiting out a whole period after each short frame would give.
TEST(FramePacer, LongFramesAreMadeUpByTheShortOnes) {
    FramePacer pacer;
    std::vector<double> lengths;
    for (int i = 0; i < 62; ++i) lengths.push_back(i % 2 ? 20.0 : 12.0);
    const std::vector<double> s = Starts(pacer, lengths, 60);
    EXPECT_NEAR(s[61] - s[1], 1000.0, 1e-3) << "from the beat's start, when the first frame ended";
}

// A frame a whole period late (a scene loading) is not made up: the frames after it
// keep to the beat instead of running unpaced to catch up.
TEST(FramePacer, AStallIsNotMadeUp) {
    FramePacer pacer;
    const std::vector<double> s = Starts(pacer, {5, 5, 500, 5, 5, 5}, 50);
    EXPECT_NEAR(s[3] - s[2], 500.0, 1e-3) << "the frame after the stall begins at once";
    EXPECT_NEAR(s[4] - s[3], 20.0, 1e-3);
    EXPECT_NEAR(s[5] - s[4], 20.0, 1e-3);
}

TEST(FramePacer, NoCapNeverWaitsAndANewCapStartsItsOwnBeat) {
    FramePacer pacer;
    const std::vector<double> free = Starts(pacer, {5, 5, 5}, 0);
    EXPECT_NEAR(free[2] - free[1], 5.0, 1e-3);
    // Frames at 30 a second, then at 60 a second.
    const std::vector<double> a = Starts(pacer, std::vector<double>(3, 5.0), 30);
    EXPECT_NEAR(a[2] - a[1], 1000.0 / 30, 1e-3);
    const std::vector<double> b = Starts(pacer, std::vector<double>(3, 5.0), 60);
    EXPECT_NEAR(b[1] - b[0], 5.0, 1e-3) << "the new beat starts when the cap changes";
    EXPECT_NEAR(b[2] - b[1], 1000.0 / 60, 1e-3);
}

}  // namespace
}  // namespace hh
