// Fail-soft checks: a broken contract is logged and the caller takes its safe value
// (a debug build stops instead, unless failures are allowed).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/check.h"
#include "engine/core/debug_log.h"

namespace hh::test {
namespace {

// What a caller of a check does: the value when the check holds, the fallback when not.
int HalfOrZero(int even, int& messagesBuilt) {
    auto message = [&] {
        ++messagesBuilt;
        return "odd value " + std::to_string(even);
    };
    if (!HH_CHECK(even % 2 == 0, message())) return 0;
    return even / 2;
}

TEST(Check, AHeldCheckBuildsNoMessageAndAFailedOneLogsItAndFallsBack) {
    DebugLog::Clear();
    const CheckFailuresAllowed allowed;
    int built = 0;
    EXPECT_EQ(HalfOrZero(8, built), 4);
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(DebugLog::Lines().empty());
    EXPECT_EQ(HalfOrZero(7, built), 0);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(DebugLog::Contains("odd value 7"));
}

#ifndef NDEBUG
TEST(CheckDeathTest, ADebugBuildStopsAtAFailedCheckUnlessFailuresAreAllowed) {
    int built = 0;
    EXPECT_DEATH(HalfOrZero(7, built), "check failed: odd value 7");
}
#endif

}  // namespace
}  // namespace hh::test
