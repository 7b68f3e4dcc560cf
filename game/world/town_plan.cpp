#include "game/world/town_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

std::optional<RoadRoute> ShortestRoadRoute(const TownPlan& plan, glm::vec2 from, glm::vec2 to,
                                           std::optional<glm::vec2> heading, std::optional<glm::vec2> arrival) {
    const OnRoad start = Nearest(plan, from), end = Nearest(plan, to);
    if (start.link < 0 || end.link < 0) return std::nullopt;
    const size_t n = plan.nodes.size();
    const TownPlan::Link& sl = plan.links[size_t(start.link)];
    const TownPlan::Link& el = plan.links[size_t(end.link)];
    const glm::vec2 sDir = plan.nodes[size_t(sl.b)] - plan.nodes[size_t(sl.a)];
    const glm::vec2 eDir = plan.nodes[size_t(el.b)] - plan.nodes[size_t(el.a)];
    // What setting off towards a link's node a or b costs on top of the distance.
    auto against = [](const std::optional<glm::vec2>& way, glm::vec2 towardsB, bool toB) {
        if (!way || glm::length(*way) < 1e-4f) return 0.0f;
        return (glm::dot(*way, towardsB) >= 0.0f) == toB ? 0.0f : kTurnRoundCost;
    };

    RoadRoute route;
    Append(route, from);
    Append(route, start.point);

    // Along one road, no crossing between: taken when it is no dearer than any way round.
    float direct = std::numeric_limits<float>::infinity();
    if (start.link == end.link) {
        const bool toB = end.t >= start.t;
        direct = glm::length(end.point - start.point) + against(heading, sDir, toB) + against(arrival, eDir, toB);
    }

    // Dijkstra over directed roads: a state is a crossing and the link it was reached by,
    // so a route never turns back on a road at a crossing unless it must (a dead end).
    std::vector<std::vector<std::pair<int, int>>> next(n);  // node -> (neighbour, link)
    for (size_t i = 0; i < plan.links.size(); ++i) {
        const TownPlan::Link& l = plan.links[i];
        if (l.a < 0 || l.b < 0 || size_t(l.a) >= n || size_t(l.b) >= n) continue;
        next[size_t(l.a)].push_back({l.b, int(i)});
        next[size_t(l.b)].push_back({l.a, int(i)});
    }
    const size_t links = plan.links.size();
    auto state = [links](int node, int link) { return size_t(node) * (links + 1) + size_t(link + 1); };
    std::vector<float> dist(n * (links + 1), std::numeric_limits<float>::infinity());
    std::vector<size_t> prev(dist.size(), SIZE_MAX);
    using Item = std::pair<float, size_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    for (const bool toB : {false, true}) {
        const int node = toB ? sl.b : sl.a;
        const float d = glm::length(plan.nodes[size_t(node)] - start.point) + against(heading, sDir, toB);
        const size_t s = state(node, start.link);
        if (d < dist[s]) {
            dist[s] = d;
            open.push({d, s});
        }
    }
    while (!open.empty()) {
        const auto [d, s] = open.top();
        open.pop();
        if (d > dist[s]) continue;
        const int u = int(s / (links + 1));
        const int came = int(s % (links + 1)) - 1;
        const bool deadEnd = next[size_t(u)].size() <= 1;
        for (const auto& [v, link] : next[size_t(u)]) {
            float w = glm::length(plan.nodes[size_t(v)] - plan.nodes[size_t(u)]);
            if (link == came) {
                if (!deadEnd) continue;
                w += kTurnRoundCost;
            }
            const size_t t = state(v, link);
            if (d + w < dist[t]) {
                dist[t] = d + w;
                prev[t] = s;
                open.push({d + w, t});
            }
        }
    }
    // Onto the end's road from either of its crossings, not back along the road just used.
    size_t last = SIZE_MAX;
    float best = std::numeric_limits<float>::infinity();
    for (const bool fromA : {true, false}) {
        const int node = fromA ? el.a : el.b;
        for (size_t link = 0; link <= links; ++link) {
            const size_t s = state(node, int(link) - 1);
            if (!std::isfinite(dist[s])) continue;
            float d = dist[s] + glm::length(plan.nodes[size_t(node)] - end.point) + against(arrival, eDir, fromA);
            if (int(link) - 1 == end.link) d += kTurnRoundCost;  // came off this road: back onto it
            if (d < best) {
                best = d;
                last = s;
            }
        }
    }
    if (!std::isfinite(direct) && !std::isfinite(best)) return std::nullopt;
    if (direct <= best) {
        Append(route, end.point);
        Append(route, to);
        return route;
    }
    std::vector<int> crossings;
    for (size_t s = last; s != SIZE_MAX; s = prev[s]) crossings.push_back(int(s / (links + 1)));
    for (auto it = crossings.rbegin(); it != crossings.rend(); ++it) Append(route, plan.nodes[size_t(*it)]);
    Append(route, end.point);
    Append(route, to);
    return route;
}

}  // namespace hh
