#include "engine/core/debug_log.h"

#include <string>

#include <gtest/gtest.h>

namespace hh {
namespace {

// A normal run shows the player's notices only; --verbose adds the developers' lines;
// a muted log shows nothing. Every line is kept for tests whatever is shown.
TEST(DebugLog, OnlyNoticesReachStderrUnlessVerbose) {
    struct Case {
        bool echo;
        bool verbose;
        std::string want;
    };
    const Case cases[] = {
        {true, false, "hitchhaul: Sound is off: no device\n"},
        {true, true, "scene built\nhitchhaul: Sound is off: no device\n"},
        {false, true, ""},
        {false, false, ""},
    };
    const bool wasVerbose = DebugLog::Verbose();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.echo ? "echo" : "muted") + (c.verbose ? ", verbose" : ""));
        DebugLog::Clear();
        DebugLog::SetEcho(c.echo);
        DebugLog::SetVerbose(c.verbose);
        ::testing::internal::CaptureStderr();
        DebugLog::Write("scene built");
        DebugLog::Notice("Sound is off: no device");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.want);
        EXPECT_TRUE(DebugLog::Contains("scene built"));
        EXPECT_TRUE(DebugLog::Contains("Sound is off: no device"));
    }
    DebugLog::SetEcho(true);
    DebugLog::SetVerbose(wasVerbose);
    DebugLog::Clear();
}

}  // namespace
}  // namespace hh
