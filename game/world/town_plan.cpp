#include "game/world/town_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace hh {

namespace {

struct OnRoad {
    int link = -1;
    glm::vec2 point{0.0f};
    float t = 0.0f;  // 0 at the link's node a, 1 at b
};

// The point of the plan's roads nearest to `p`.
OnRoad Nearest(const TownPlan& plan, glm::vec2 p) {
    OnRoad best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < plan.links.size(); ++i) {
        const TownPlan::Link& l = plan.links[i];
        if (l.a < 0 || l.b < 0 || size_t(l.a) >= plan.nodes.size() || size_t(l.b) >= plan.nodes.size()) continue;
        const glm::vec2 a = plan.nodes[size_t(l.a)], b = plan.nodes[size_t(l.b)];
        const glm::vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const glm::vec2 q = a + ab * t;
        const float d = glm::length(p - q);
        if (d < bestDistance) {
            bestDistance = d;
            best = {int(i), q, t};
        }
    }
    return best;
}

void Append(RoadRoute& r, glm::vec2 p) {
    if (!r.points.empty()) {
        const float step = glm::length(p - r.points.back());
        if (step < 1e-3f) return;
        r.length += step;
    }
    r.points.push_back(p);
}

}  // namespace

float DistanceToRoad(const TownPlan& plan, glm::vec2 p) {
    const OnRoad at = Nearest(plan, p);
    return at.link < 0 ? std::numeric_limits<float>::infinity() : glm::length(p - at.point);
}

std::optional<RoadRoute> ShortestRoadRoute(const TownPlan& plan, glm::vec2 from, glm::vec2 to) {
    const OnRoad start = Nearest(plan, from), end = Nearest(plan, to);
    if (start.link < 0 || end.link < 0) return std::nullopt;

    RoadRoute route;
    Append(route, from);
    Append(route, start.point);
    if (start.link == end.link) {  // along one road, no crossing between
        Append(route, end.point);
        Append(route, to);
        return route;
    }

    // Dijkstra over the crossings, with the start point joined to both ends of its road
    // and the end point to both ends of its own.
    const size_t n = plan.nodes.size();
    std::vector<std::vector<std::pair<int, float>>> next(n);
    for (const TownPlan::Link& l : plan.links) {
        if (l.a < 0 || l.b < 0 || size_t(l.a) >= n || size_t(l.b) >= n) continue;
        const float d = glm::length(plan.nodes[size_t(l.b)] - plan.nodes[size_t(l.a)]);
        next[size_t(l.a)].push_back({l.b, d});
        next[size_t(l.b)].push_back({l.a, d});
    }
    const TownPlan::Link& sl = plan.links[size_t(start.link)];
    const TownPlan::Link& el = plan.links[size_t(end.link)];
    std::vector<float> dist(n, std::numeric_limits<float>::infinity());
    std::vector<int> prev(n, -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    for (int node : {sl.a, sl.b}) {
        const float d = glm::length(plan.nodes[size_t(node)] - start.point);
        if (d < dist[size_t(node)]) {
            dist[size_t(node)] = d;
            open.push({d, node});
        }
    }
    while (!open.empty()) {
        const auto [d, u] = open.top();
        open.pop();
        if (d > dist[size_t(u)]) continue;
        for (const auto& [v, w] : next[size_t(u)]) {
            if (d + w < dist[size_t(v)]) {
                dist[size_t(v)] = d + w;
                prev[size_t(v)] = u;
                open.push({d + w, v});
            }
        }
    }
    int last = -1;
    float best = std::numeric_limits<float>::infinity();
    for (int node : {el.a, el.b}) {
        const float d = dist[size_t(node)] + glm::length(plan.nodes[size_t(node)] - end.point);
        if (d < best) {
            best = d;
            last = node;
        }
    }
    if (last < 0 || !std::isfinite(best)) return std::nullopt;
    std::vector<int> crossings;
    for (int v = last; v >= 0; v = prev[size_t(v)]) crossings.push_back(v);
    for (auto it = crossings.rbegin(); it != crossings.rend(); ++it) Append(route, plan.nodes[size_t(*it)]);
    Append(route, end.point);
    Append(route, to);
    return route;
}

}  // namespace hh
