#pragma once
// Routes on the town's roads (game/world/city_map.h). The planner keeps to the right-hand
// driving lane, turns at crossings on arcs a rig can follow, never turns back on a road
// (it goes round a block instead), and at the end moves across to the goal's line — a
// trailer's axis or a delivery place on the shoulder — to run straight into the goal.

#include <glm/glm.hpp>

#include <optional>
#include <vector>

#include "game/autopilot/drive_path.h"

namespace hh::autopilot {

// Where a point sits on a road, seen by someone travelling it from node `from` to `to`.
struct RoadPose {
    int from = -1;
    int to = -1;
    float along = 0.0f;   // metres from `from`
    float offset = 0.0f;  // metres right of the centre line
    float length = 0.0f;  // of the road between the two crossings
};

// The road and direction a vehicle at `p` heading `dir` (unit, x/z) is travelling on:
// on the right half of the road, within 50 degrees of its direction. Empty off-road.
std::optional<RoadPose> LocateOnRoad(const glm::vec2& p, const glm::vec2& dir);

struct PathGoal {
    glm::vec2 position{0.0f};       // where the followed point should stop
    glm::vec2 direction{0.0f, 1.0f};  // facing, unit
    float mergeLength = 24.0f;      // metres over which the path moves onto the goal's line
    float straightLength = 7.0f;    // metres of that line before `position`
    float tail = 15.0f;             // metres of path beyond `position` (look-ahead room)
};

struct PlannedPath {
    DrivePath path;
    float stopAt = 0.0f;    // arc length of the goal position
    float roadLength = 0.0f;  // metres driven along roads, for time estimates
    std::vector<int> nodes;   // crossings passed, in order
};

// A path from a vehicle's followed point at `start` heading `startDir` to `goal`.
// Empty when either end is off the roads or no route exists.
std::optional<PlannedPath> PlanPath(const glm::vec2& start, const glm::vec2& startDir, const PathGoal& goal);

inline constexpr float kRightTurnRadius = 11.0f;  // lane arcs at crossings, metres
inline constexpr float kLeftTurnRadius = 15.0f;

}  // namespace hh::autopilot
