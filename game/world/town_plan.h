#pragma once
// What the large map needs to know of a town, filled in by the scene layout: the road
// graph (crossings and the two-way roads between them), the water areas and the ground
// the map shows. And the shortest way along those roads between two points.

#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace hh {

struct TownPlan {
    struct Link {
        int a = 0;  // node indices
        int b = 0;
    };
    struct Area {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
    };

    std::vector<glm::vec2> nodes;  // crossings, metres (x east, z north)
    std::vector<Link> links;       // two-way roads
    float roadHalfWidth = 9.0f;    // centre line to kerb, metres
    std::vector<Area> water;       // lakes and ponds
    Area extent;                   // the part of the ground the map shows
};

// A way along the roads: from the start point onto the nearest road, along roads
// through the crossings, off the road to the end point.
struct RoadRoute {
    std::vector<glm::vec2> points;  // the polyline, start first
    float length = 0.0f;            // metres along the polyline
};

// How far `p` lies from the centre line of the nearest road of the plan, metres;
// infinity when the plan has no roads.
float DistanceToRoad(const TownPlan& plan, glm::vec2 p);

// What turning round on a road counts for, in metres of route: a rig cannot turn on the
// spot, so any way round a block (three or four sides of one) is taken before it; only
// where no loop leads back is a turn on the road shown.
inline constexpr float kTurnRoundCost = 2000.0f;

// A goal a short way behind on the same road is reached by backing up to it: up to
// kBackUpMax metres of road, each counted kBackUpFactor times (backing is slower and
// harder than driving on), so a loop round a block is taken only when it is shorter.
inline constexpr float kBackUpMax = 80.0f;
inline constexpr float kBackUpFactor = 2.5f;

// The shortest route from `from` to `to` over the plan's roads (each end joins the road
// nearest to it). Empty when the plan has no roads or the two ends lie on roads that are
// not connected.
//
// `heading` (a unit vector on the ground, x/z) is the way the vehicle at `from` faces:
// setting off against it costs kTurnRoundCost (backing to a goal close behind on the
// same road costs kBackUpFactor times its length instead), and no route turns back on a road at a
// crossing (except at a dead end, for the same cost). `arrival`, when given, is the way
// the vehicle should be travelling when it reaches `to` (along the road there: a bay on
// the shoulder is reached in its own lane); arriving the other way costs the same.
// Without them any way round is free, as on foot.
std::optional<RoadRoute> ShortestRoadRoute(const TownPlan& plan, glm::vec2 from, glm::vec2 to,
                                           std::optional<glm::vec2> heading = std::nullopt,
                                           std::optional<glm::vec2> arrival = std::nullopt);

}  // namespace hh
