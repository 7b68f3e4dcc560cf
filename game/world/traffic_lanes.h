#pragma once
// The lanes of the town's traffic, as plain data built from the road grid
// (game/world/city_map.h): one driving lane each way on every road, the ways across
// every junction from each lane arriving to each lane leaving (no U-turns), which of
// those ways cross each other, the pedestrian crossings, and the pavements people
// walk. The AI traffic drives on it; anything else that needs "the nearest lane" (to
// put a vehicle back on the road) can use it too.
//
// Along a lane, distances run from the junction box it leaves to the box it enters.
// Just outside each box lies a zebra crossing, and before it the stop line.
//
// Sections: sizes · driving · crossings and pavements · the network · look-ups

#include <glm/glm.hpp>

#include <optional>
#include <vector>

#include "game/world/city_map.h"
#include "game/world/signal_plan.h"

namespace hh::traffic {

// ---- sizes ----------------------------------------------------------------------------
inline constexpr float kLaneOffset = city::kDriveLane;   // lane centre, right of the road's centre line
inline constexpr float kBoxHalf = city::kRoadHalfWidth;  // a junction box is 18 m square
inline constexpr float kCrossingNear = 0.4f;  // a zebra runs from this far out of the box ...
inline constexpr float kCrossingFar = 2.8f;   // ... to this far
inline constexpr float kStopLine = 3.2f;      // where a waiting car's front stops, out of the box
inline constexpr float kWalkOffset = city::kRoadHalfWidth + 0.5f * city::kPavementWidth;  // pavement centre
inline constexpr float kCrossingAlong = kBoxHalf + 0.5f * (kCrossingNear + kCrossingFar);  // zebra centre from the node

// ---- driving --------------------------------------------------------------------------
// A stretch a car drives: a lane along a road, or a way across a junction.
struct Segment {
    enum class Kind { Lane, Turn };
    enum class Turn { Straight, Right, Left };
    Kind kind = Kind::Lane;
    Turn turn = Turn::Straight;  // turns only
    int fromNode = -1;  // lanes: the node left behind; turns: the node the car came from
    int toNode = -1;    // lanes: the node ahead; turns: the node the car heads for
    int junction = -1;  // turns: the node crossed; lanes: -1
    int inLane = -1;    // turns: the lane arriving
    int outLane = -1;   // turns: the lane leaving
    std::vector<int> next;  // lanes: the turns from its end; turns: the lane leaving
    std::vector<glm::vec2> points;
    std::vector<float> distance;  // along the segment, per point
    float length = 0.0f;

    glm::vec2 At(float s) const;
    glm::vec2 Direction(float s) const;  // unit
};

// ---- crossings and pavements ------------------------------------------------------------
struct Crossing {
    int junction = -1;
    int leg = -1;           // the neighbouring node whose road it crosses
    signal_plan::Axis roadAxis = signal_plan::Axis::NorthSouth;
    glm::vec2 ends[2]{};    // on the pavements each side, where people wait
    std::vector<int> lanes;  // the two lanes it lies across
};

// One side of one road's pavement, between the crossings at its two ends.
struct Walkway {
    int nodes[2]{-1, -1};   // the junctions at its ends
    glm::vec2 ends[2]{};
    // At each end: the walkway round the corner (and which of its ends), or -1; the
    // crossing over this road at that end (and the walkway on its far side), or -1.
    int corner[2]{-1, -1}, cornerEnd[2]{0, 0};
    int crossing[2]{-1, -1}, across[2]{-1, -1};
};

// ---- the network ------------------------------------------------------------------------
struct Junction {
    int node = -1;
    glm::vec2 centre{0.0f};
    int legs = 0;
    std::vector<int> turns;              // segment indices
    std::vector<std::vector<bool>> conflict;  // by position in `turns`: the two ways come too close
    std::vector<int> crossings;          // indices into LaneNetwork::crossings
};

struct LaneNetwork {
    std::vector<Segment> segments;
    std::vector<int> lanes;  // segment indices of the lanes
    std::vector<Junction> junctions;  // by node
    std::vector<Crossing> crossings;
    std::vector<Walkway> walkways;

    // The lane from `from` to `to` (neighbouring nodes), or -1.
    int LaneBetween(int from, int to) const;
    // The way across `junction` from the lane `inLane` onto `outLane`, or -1.
    int TurnBetween(int inLane, int outLane) const;
};

// The town's network, built once.
const LaneNetwork& TownLanes();

// Whether a road from node a to node b runs north-south.
signal_plan::Axis RoadAxis(int a, int b);

// ---- look-ups ---------------------------------------------------------------------------
struct LanePoint {
    int lane = -1;
    float along = 0.0f;      // metres from the lane's start
    glm::vec2 position{0.0f};
    glm::vec2 direction{0.0f, 1.0f};
};
// The point on a lane nearest `p` whose direction is within 90 degrees of `heading`
// (any direction when `heading` is zero); empty when no lane is within `maxDistance`.
std::optional<LanePoint> NearestLanePoint(const glm::vec2& p, const glm::vec2& heading = glm::vec2(0.0f),
                                          float maxDistance = 60.0f);

}  // namespace hh::traffic
