// The way to the next goal: a truck just past a trailer on its line backs straight onto
// it rather than going round a block, and a point some way along a route.

#include "game/gameplay/next_goal.h"

#include <gtest/gtest.h>

#include <string>

namespace hh {
namespace {

TEST(NextGoalTest, ATruckJustAheadOfATrailerOnItsLineBacksOntoIt) {
    // A trailer facing north with its hitch point at the origin.
    const GoalPlace trailer{glm::vec3(0.0f), glm::vec2(0.0f, 1.0f)};
    const glm::vec2 north(0.0f, 1.0f), south(0.0f, -1.0f), east(1.0f, 0.0f);
    struct Case {
        const char* where;
        glm::vec2 at, heading;
        bool backs;
    };
    const Case cases[] = {
        {"pulled in ahead of it", {0.0f, 15.0f}, north, true},
        {"in the driving lane beside its line", {-4.5f, 25.0f}, north, true},
        {"ahead of it facing the other way", {0.0f, 15.0f}, south, false},
        {"across its line", {0.0f, 15.0f}, east, false},
        {"behind it", {0.0f, -20.0f}, north, false},
        {"far up the road", {0.0f, 80.0f}, north, false},
        {"on the far side of the road", {-13.5f, 20.0f}, north, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(LinedUpToBackOnto(trailer, c.at, c.heading), c.backs);
    }
}

// A goal in sight is shown straight, whichever way the truck faces: the bay 20 m off
// or the trailer just passed is not sent round a block; one further off goes by road
// unless the truck is lined up to back onto it.
TEST(NextGoalTest, AGoalInSightIsShownStraight) {
    const GoalPlace goal{glm::vec3(0.0f), glm::vec2(0.0f, 1.0f)};
    const glm::vec2 north(0.0f, 1.0f), south(0.0f, -1.0f);
    struct Case {
        const char* where;
        glm::vec2 at, heading;
        bool towing, straight;
    };
    const Case cases[] = {
        {"the bay 20 m off, facing away", {0.0f, -20.0f}, south, true, true},
        {"a trailer 30 m behind the truck", {0.0f, -30.0f}, south, false, true},
        {"the bay a block away", {0.0f, -120.0f}, north, true, false},
        {"a trailer a block away", {60.0f, 60.0f}, south, false, false},
        {"lined up to back onto a trailer 44 m ahead of it", {0.0f, 44.0f}, north, false, true},
        {"the same place towing, with the bay there", {0.0f, 44.0f}, north, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(ShownStraight(goal, c.at, c.heading, c.towing), c.straight);
    }
}

TEST(NextGoalTest, PointAheadWalksOnAlongTheRouteFromItsNearestPoint) {
    const std::vector<glm::vec2> route{{0.0f, 0.0f}, {0.0f, 100.0f}, {50.0f, 100.0f}};
    struct Case {
        glm::vec2 from;
        float ahead;
        glm::vec2 lands;
    };
    const Case cases[] = {
        {{3.0f, 10.0f}, 30.0f, {0.0f, 40.0f}},
        {{0.0f, 90.0f}, 30.0f, {20.0f, 100.0f}},  // round the corner
        {{40.0f, 100.0f}, 30.0f, {50.0f, 100.0f}},  // no further than the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.x) + ", " + std::to_string(c.from.y));
        const glm::vec2 p = PointAhead(route, c.from, c.ahead);
        EXPECT_NEAR(p.x, c.lands.x, 1e-3f);
        EXPECT_NEAR(p.y, c.lands.y, 1e-3f);
    }
}

}  // namespace
}  // namespace hh
