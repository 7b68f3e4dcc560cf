#include "game/autopilot/road_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "game/world/city_map.h"
#include "game/world/road_geometry.h"

namespace hh::autopilot {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kRightTurnCost = 10.0f;  // metres a turn is worth: slow corners cost time
constexpr float kLeftTurnCost = 14.0f;

struct Road {
    int from, to;
    glm::vec2 a, b, dir, right;
    float length;
    glm::vec2 Lane(float t, float offset) const { return a + dir * t + right * offset; }
};

using road_geometry::Cross;
using road_geometry::RightOf;

const std::vector<Road>& Roads() {
    static const std::vector<Road> roads = [] {
        std::vector<Road> out;
        for (const city::RoadLink& l : city::RoadLinks())
            for (int flip = 0; flip < 2; ++flip) {
                Road r;
                r.from = flip ? l.b : l.a;
                r.to = flip ? l.a : l.b;
                r.a = city::NodePosition(r.from);
                r.b = city::NodePosition(r.to);
                r.length = glm::length(r.b - r.a);
                r.dir = (r.b - r.a) / r.length;
                r.right = RightOf(r.dir);
                out.push_back(r);
            }
        return out;
    }();
    return roads;
}

int RoadIndex(int from, int to) {
    const auto& roads = Roads();
    for (size_t i = 0; i < roads.size(); ++i)
        if (roads[i].from == from && roads[i].to == to) return int(i);
    return -1;
}

// Cheapest chain of roads from the end of `start` to the start of `goal`, never turning
// back onto the road just travelled. Returns road indices, `start` first, `goal` last.
std::vector<int> SearchRoads(int start, int goal) {
    const auto& roads = Roads();
    const size_t n = roads.size();
    std::vector<float> cost(n, std::numeric_limits<float>::max());
    std::vector<int> prev(n, -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    // Each entry: cost of reaching the start of road i (its `from` node) having come
    // along prev[i]. The start road's own cost is paid by every route alike.
    auto relax = [&](int from, int i, float c) {
        if (c < cost[size_t(i)]) {
            cost[size_t(i)] = c;
            prev[size_t(i)] = from;
            open.push({c, i});
        }
    };
    const Road& s = roads[size_t(start)];
    for (size_t i = 0; i < n; ++i) {
        const Road& r = roads[i];
        if (r.from != s.to || r.to == s.from) continue;
        const float turn = Cross(s.dir, r.dir);
        relax(start, int(i), turn < -0.5f ? kRightTurnCost : turn > 0.5f ? kLeftTurnCost : 0.0f);
    }
    while (!open.empty()) {
        const auto [c, i] = open.top();
        open.pop();
        if (c > cost[size_t(i)]) continue;
        if (i == goal) break;
        const Road& here = roads[size_t(i)];
        for (size_t j = 0; j < n; ++j) {
            const Road& r = roads[j];
            if (r.from != here.to || r.to == here.from) continue;
            const float turn = Cross(here.dir, r.dir);
            relax(i, int(j), c + here.length + (turn < -0.5f ? kRightTurnCost : turn > 0.5f ? kLeftTurnCost : 0.0f));
        }
    }
    if (prev[size_t(goal)] < 0) return {};
    std::vector<int> chain{goal};
    for (int at = prev[size_t(goal)]; at != start; at = prev[size_t(at)]) chain.push_back(at);
    chain.push_back(start);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// A smooth step from 0 to 1 over [0, 1] with level ends (half a cosine wave).
float Ease(float t) { return 0.5f * (1.0f - std::cos(kPi * std::clamp(t, 0.0f, 1.0f))); }

}  // namespace

std::optional<RoadPose> LocateOnRoad(const glm::vec2& p, const glm::vec2& dir) {
    const float cosLimit = std::cos(50.0f * kPi / 180.0f);
    std::optional<RoadPose> best;
    float bestScore = std::numeric_limits<float>::max();
    for (const Road& r : Roads()) {
        const float facing = glm::dot(dir, r.dir);
        if (facing < cosLimit) continue;
        const glm::vec2 rel = p - r.a;
        const float along = glm::dot(rel, r.dir);
        const float offset = glm::dot(rel, r.right);
        if (along < -2.0f || along > r.length + 2.0f) continue;
        if (offset < -0.5f || offset > city::kRoadHalfWidth + 3.0f) continue;
        const float score = std::abs(offset - city::kShoulderLane * 0.5f) + 20.0f * (1.0f - facing);
        if (score < bestScore) {
            bestScore = score;
            best = RoadPose{r.from, r.to, along, offset, r.length};
        }
    }
    return best;
}

std::optional<PlannedPath> PlanPath(const glm::vec2& start, const glm::vec2& startDir, const PathGoal& goal) {
    const auto sp = LocateOnRoad(start, startDir);
    const auto gp = LocateOnRoad(goal.position, goal.direction);
    if (!sp || !gp) return std::nullopt;
    const auto& roads = Roads();
    const int startRoad = RoadIndex(sp->from, sp->to);
    const int goalRoad = RoadIndex(gp->from, gp->to);

    const float startShift = sp->offset - city::kDriveLane;
    const float join = std::abs(startShift) < 0.3f ? 0.0f : std::clamp(std::abs(startShift) * 5.5f, 10.0f, 25.0f);
    const float goalShift = gp->offset - city::kDriveLane;
    const float mergeFrom = gp->along - goal.straightLength - goal.mergeLength;

    std::vector<int> chain;
    if (startRoad == goalRoad && sp->along + join + 2.0f <= mergeFrom) {
        chain = {startRoad};
    } else {
        chain = SearchRoads(startRoad, goalRoad);
        if (chain.empty()) return std::nullopt;
    }

    // The driving lane along the chain, with arcs at the crossings.
    std::vector<glm::vec2> base;
    float goalLaneStartAlong = 0.0f;  // `along` on the goal road where its lane piece begins
    float goalLaneStartS = 0.0f;      // and the base path's length there
    auto lengthSoFar = [&base] {
        float l = 0.0f;
        for (size_t i = 1; i < base.size(); ++i) l += glm::length(base[i] - base[i - 1]);
        return l;
    };
    float tIn = sp->along;
    for (size_t k = 0; k < chain.size(); ++k) {
        const Road& r = roads[size_t(chain[k])];
        const bool last = k + 1 == chain.size();
        if (last) {
            goalLaneStartAlong = tIn;
            base.push_back(r.Lane(tIn, city::kDriveLane));
            goalLaneStartS = lengthSoFar();
            base.push_back(r.Lane(gp->along + goal.tail, city::kDriveLane));
            break;
        }
        const Road& next = roads[size_t(chain[k + 1])];
        const float turn = Cross(r.dir, next.dir);
        base.push_back(r.Lane(tIn, city::kDriveLane));
        if (std::abs(turn) < 0.5f) {  // straight on across the crossing
            tIn = 0.0f;
            continue;
        }
        const bool right = turn < 0.0f;
        const float radius = right ? kRightTurnRadius : kLeftTurnRadius;
        // Lane lines of the two roads meet at the corner; for square crossings the arc
        // touches each line one radius from it.
        const glm::vec2 p0 = r.Lane(0.0f, city::kDriveLane);
        const glm::vec2 q0 = next.Lane(0.0f, city::kDriveLane);
        const float t = Cross(q0 - p0, next.dir) / Cross(r.dir, next.dir);
        const glm::vec2 corner = p0 + r.dir * t;
        const float angle = std::acos(std::clamp(glm::dot(r.dir, next.dir), -1.0f, 1.0f));
        const float tangent = radius * std::tan(angle * 0.5f);
        const glm::vec2 t1 = corner - r.dir * tangent;
        const glm::vec2 t2 = corner + next.dir * tangent;
        const glm::vec2 centre = t1 + (right ? r.right : -r.right) * radius;
        base.push_back(t1);
        road_geometry::AppendArc(base, centre, t1, t2, right, 2, false);
        tIn = glm::dot(t2 - next.a, next.dir);
    }
    const DrivePath lane = DrivePath::FromPolyline(base);

    // Sideways moves: from where the vehicle is onto the lane, and at the end from the
    // lane onto the goal's line.
    const float goalMergeS = goalLaneStartS + (mergeFrom - goalLaneStartAlong);
    std::vector<glm::vec2> shifted;
    shifted.reserve(lane.Points().size());
    for (size_t i = 0; i < lane.Points().size(); ++i) {
        const float s = float(i) * DrivePath::kStep;
        float shift = 0.0f;
        if (join > 0.0f && s < join) shift += startShift * (1.0f - Ease(s / join));
        if (s > goalMergeS) shift += goalShift * Ease((s - goalMergeS) / goal.mergeLength);
        shifted.push_back(lane.Points()[i] + RightOf(lane.Direction(s)) * shift);
    }

    PlannedPath out;
    out.path = DrivePath::FromPolyline(shifted);
    const float len = out.path.Length();
    out.stopAt = out.path.Project(goal.position, std::max(0.0f, len - goal.tail - goal.straightLength - 20.0f), len);
    out.roadLength = len - goal.tail;
    out.nodes.reserve(chain.size());
    for (size_t k = 0; k + 1 < chain.size(); ++k) out.nodes.push_back(roads[size_t(chain[k])].to);
    return out;
}

}  // namespace hh::autopilot
