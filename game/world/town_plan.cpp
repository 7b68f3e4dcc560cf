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

// The point of the plan's roads nearest to `p`. With `way` (a vehicle's heading), a
// road across it counts as up to a road's half width further off: a rig standing at a
// crossing is on the road it drives along, not on the one across its nose.
OnRoad Nearest(const TownPlan& plan, glm::vec2 p, std::optional<glm::vec2> way = std::nullopt) {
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
        float d = glm::length(p - q);
        if (way && glm::length(*way) > 1e-4f && len2 > 0.0f)
            d += (1.0f - std::abs(glm::dot(glm::normalize(*way), ab) / std::sqrt(len2))) * plan.roadHalfWidth;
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
        // Points within a millimetre of the last are dropped, so a start already on the road adds
        // no empty segment.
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
    const OnRoad start = Nearest(plan, from, heading), end = Nearest(plan, to, arrival);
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
        const float along = glm::length(end.point - start.point);
        direct = along + against(heading, sDir, toB) + against(arrival, eDir, toB);
        // Or backed there: a goal a short way behind on the same road. The rig then
        // arrives facing the way it faces now.
        if (heading && against(heading, sDir, toB) > 0.0f && along <= kBackUpMax)
            direct = std::min(direct, along * kBackUpFactor + against(arrival, eDir, !toB));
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
    // Or backed straight on through a crossing or two to a goal a short way behind on
    // another road (the same road is the direct case above).
    std::vector<int> backedVia;
    float backed = std::numeric_limits<float>::infinity();
    if (heading && glm::length(*heading) > 1e-4f && start.link != end.link) {
        const bool toB = glm::dot(*heading, sDir) < 0.0f;  // the node behind
        int node = toB ? sl.b : sl.a, came = start.link;
        float run = glm::length(plan.nodes[size_t(node)] - start.point);
        glm::vec2 way = glm::normalize(toB ? sDir : -sDir);
        std::vector<int> via;
        while (run <= kBackUpMax) {
            via.push_back(node);
            // The road that carries straight on from this crossing, if any.
            int ahead = -1, aheadLink = -1;
            for (const auto& [v, link] : next[size_t(node)]) {
                if (link == came) continue;
                const glm::vec2 d = plan.nodes[size_t(v)] - plan.nodes[size_t(node)];
                if (glm::length(d) > 1e-3f && glm::dot(glm::normalize(d), way) > 0.95f) {
                    ahead = v;
                    aheadLink = link;
                }
            }
            if (aheadLink < 0) break;
            if (aheadLink == end.link) {
                const bool endToB = ahead == el.b;
                const float along = run + glm::length(end.point - plan.nodes[size_t(node)]);
                if (along <= kBackUpMax) {
                    backed = along * kBackUpFactor + against(arrival, eDir, !endToB);
                    backedVia = via;
                }
                break;
            }
            way = glm::normalize(plan.nodes[size_t(ahead)] - plan.nodes[size_t(node)]);
            run += glm::length(plan.nodes[size_t(ahead)] - plan.nodes[size_t(node)]);
            came = aheadLink;
            node = ahead;
        }
    }
    if (!std::isfinite(direct) && !std::isfinite(best) && !std::isfinite(backed)) return std::nullopt;
    if (direct <= best && direct <= backed) {
        Append(route, end.point);
        Append(route, to);
        return route;
    }
    if (backed < best) {
        for (int node : backedVia) Append(route, plan.nodes[size_t(node)]);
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
