#include "game/autopilot/road_planner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/world/city_map.h"

namespace hh::autopilot {
namespace {

constexpr glm::vec2 kNorth{0.0f, 1.0f};
constexpr glm::vec2 kEast{1.0f, 0.0f};

// The northbound driving lane of the road x = 0, `along` metres north of z = -120.
glm::vec2 NorthLane(float along) { return {city::kDriveLane, -120.0f + along}; }

TEST(LocateOnRoad, FindsTheRoadAndSideByPositionAndHeading) {
    const auto north = LocateOnRoad(NorthLane(40.0f), kNorth);
    ASSERT_TRUE(north);
    EXPECT_EQ(city::NodePosition(north->from), glm::vec2(0.0f, -120.0f));
    EXPECT_EQ(city::NodePosition(north->to), glm::vec2(0.0f, 0.0f));
    EXPECT_NEAR(north->along, 40.0f, 1e-3f);
    EXPECT_NEAR(north->offset, city::kDriveLane, 1e-3f);

    // The same spot facing south is on the wrong side of the southbound road.
    EXPECT_FALSE(LocateOnRoad(NorthLane(40.0f), -kNorth));
    // Facing south on the other side of the centre line is fine.
    const auto south = LocateOnRoad({-city::kShoulderLane, -80.0f}, -kNorth);
    ASSERT_TRUE(south);
    EXPECT_NEAR(south->offset, city::kShoulderLane, 1e-3f);
    // In the middle of a block there is no road.
    EXPECT_FALSE(LocateOnRoad({-60.0f, -60.0f}, kNorth));
}

bool NearCrossing(const glm::vec2& p) {
    for (int n = 0; n < city::NodeCount(); ++n) {
        const glm::vec2 d = glm::abs(p - city::NodePosition(n));
        if (std::max(d.x, d.y) < kLeftTurnRadius + city::kDriveLane) return true;
    }
    return false;
}

// Every point a path passes keeps right: on a straight, at the lane or (for the ends)
// between the lane and the shoulder; and no turn is tighter than the crossing arcs.
void ExpectDrivable(const PlannedPath& p) {
    const DrivePath& path = p.path;
    ASSERT_FALSE(path.Empty());
    EXPECT_LE(path.MaxCurvature(0.0f, path.Length()), 1.15f / kRightTurnRadius);
    for (float s = 0.0f; s < path.Length(); s += 1.0f) {
        const glm::vec2 at = path.At(s);
        if (NearCrossing(at)) continue;  // a left turn crosses the oncoming lane there
        const auto pose = LocateOnRoad(at, path.Direction(s));
        ASSERT_TRUE(pose) << "off the road at s=" << s << " (" << at.x << ", " << at.y << ")";
        EXPECT_LT(pose->offset, city::kShoulderLane + 0.3f) << s;
    }
    for (float s = 2.0f; s < path.Length(); s += 2.0f)
        EXPECT_GT(glm::dot(path.Direction(s), path.Direction(s - 2.0f)), 0.8f) << "turns back at s=" << s;
}

TEST(PlanPath, GoalAheadOnTheSameRoadIsAStraightRunOntoTheShoulder) {
    PathGoal g;
    g.position = {city::kShoulderLane, -120.0f + 90.0f};
    g.direction = kNorth;
    const auto p = PlanPath(NorthLane(10.0f), kNorth, g);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->nodes.empty());
    EXPECT_NEAR(p->stopAt, 80.0f, 1.0f);
    EXPECT_LT(glm::length(p->path.At(p->stopAt) - g.position), 0.2f);
    // Straight along the goal's line before the goal.
    EXPECT_NEAR(p->path.At(p->stopAt - g.straightLength).x, city::kShoulderLane, 0.05f);
    ExpectDrivable(*p);
}

TEST(PlanPath, GoalBehindGoesRoundABlockRatherThanTurningBack) {
    PathGoal g;
    g.position = {city::kShoulderLane, -120.0f + 60.0f};
    g.direction = kNorth;
    const auto p = PlanPath(NorthLane(80.0f), kNorth, g);
    ASSERT_TRUE(p);
    // Round the block and back along the same road: four corners.
    EXPECT_EQ(p->nodes.size(), 4u);
    EXPECT_GT(p->roadLength, 4 * 100.0f);
    EXPECT_LT(glm::length(p->path.At(p->stopAt) - g.position), 0.2f);
    EXPECT_GT(glm::dot(p->path.Direction(p->stopAt), kNorth), 0.99f);
    ExpectDrivable(*p);
}

TEST(PlanPath, FromTheShoulderAcrossTownTakesTheCheapRoute) {
    // From a delivery shoulder heading east to a goal two blocks north, one east.
    PathGoal g;
    g.position = {120.0f + city::kShoulderLane, 120.0f + 50.0f};
    g.direction = kNorth;
    const auto p = PlanPath({60.0f, -city::kShoulderLane}, kEast, g);
    ASSERT_TRUE(p);
    EXPECT_LT(p->roadLength, 2.0f * 120.0f + 60.0f + 60.0f);  // no detour beyond the grid distance
    EXPECT_LT(glm::length(p->path.At(p->stopAt) - g.position), 0.2f);
    ExpectDrivable(*p);
}

TEST(PlanPath, NothingOffTheRoads) {
    PathGoal g;
    g.position = {-60.0f, -60.0f};  // inside a block
    EXPECT_FALSE(PlanPath(NorthLane(10.0f), kNorth, g));
    g.position = {city::kShoulderLane, 0.0f};
    EXPECT_FALSE(PlanPath({-60.0f, -60.0f}, kNorth, g));
}

TEST(DrivePath, ResamplesEvenlyAndSignsBends) {
    // A quarter circle of radius 20 turning right (north to east).
    std::vector<glm::vec2> arc;
    for (int i = 0; i <= 90; ++i) {
        const float a = glm::radians(180.0f - float(i));
        arc.push_back(glm::vec2(20.0f, 0.0f) + 20.0f * glm::vec2(std::cos(a), std::sin(a)));
    }
    const DrivePath p = DrivePath::FromPolyline(arc);
    EXPECT_NEAR(p.Length(), 20.0f * 3.14159265f / 2.0f, 0.6f);
    EXPECT_NEAR(p.Curvature(p.Length() * 0.5f), 1.0f / 20.0f, 0.003f);
    const float mid = p.Length() * 0.5f;
    EXPECT_NEAR(p.Project(p.At(mid) + glm::vec2(0.3f, 0.3f), 0.0f, p.Length()), mid, 0.6f);
}

}  // namespace
}  // namespace hh::autopilot
