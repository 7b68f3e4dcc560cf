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

// The shortest route from `from` to `to` over the plan's roads (each end joins the road
// nearest to it). Empty when the plan has no roads or the two ends lie on roads that are
// not connected.
std::optional<RoadRoute> ShortestRoadRoute(const TownPlan& plan, glm::vec2 from, glm::vec2 to);

}  // namespace hh
