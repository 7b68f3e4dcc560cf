/*
 * Turns the mission's state into candidate goals and chooses a way to one of them. Candidates
 * reads the GameManager flags and the handler's trailers afresh on each call, so no goal is
 * remembered between calls. NextGoal takes the nearest candidate in a straight line, while
 * WayToNextGoal drops the heights and lets BestWayTo weigh straight ways against the router's.
 * PointAhead works on a finished route and reads no game state.
 */
#include "game/gameplay/next_goal.h"

#include <limits>

#include "engine/core/game_object.h"
#include "game/gameplay/game_handler.h"
#include "game/gameplay/mission_handler.h"
#include "game/state/game_manager.h"

namespace hh {

namespace {

glm::vec2 Ground(const glm::vec3& p) { return {p.x, p.z}; }

// A forward vector that is almost vertical has no usable ground part, and normalising it would
// divide by nearly zero; +z stands in so that the result is still a unit vector.
glm::vec2 Along(const GameObject& go) {
    const glm::vec3 f = go.Forward();
    const glm::vec2 g(f.x, f.z);
    return glm::length(g) > 1e-4f ? glm::normalize(g) : glm::vec2(0.0f, 1.0f);
}

float PolylineLength(const std::vector<glm::vec2>& points) {
    float l = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) l += glm::distance(points[i - 1], points[i]);
    return l;
}

// The goals the mission offers now: the zone when towing, else every waiting trailer.
std::vector<GoalPlace> Candidates(const GameObject* zone, const GameHandler& handler) {
    const GameManager& gm = GameManager::Instance();
    if (gm.isMissionDone) return {};
    if (gm.isTrailerAttach) {
        if (!zone) return {};
        return {GoalPlace{zone->Position(), Along(*zone)}};
    }
    std::vector<GoalPlace> out;
    if (const MissionHandler* mission = handler.missionHandler.get())
        for (const Handle<GameObject>& t : mission->trailers) {
            const GameObject* go = t.get();
            // A trailer with a parent is already coupled, since Hitch hangs it under the truck;
            // destroyed and hidden trailers are skipped too.
            if (!go || go->Parent() || !go->ActiveInHierarchy()) continue;
            // The hitch point is where the truck backs onto, as the map marks it.
            const GameObject* hitch = go->FindChild("HitchPoint");
            out.push_back({(hitch ? hitch : go)->Position(), Along(*go)});
        }
    return out;
}

}  // namespace

std::optional<glm::vec3> NextGoal(const GameObject* zone, const GameHandler& handler, const glm::vec3& from) {
    std::optional<glm::vec3> best;
    // Height counts in this distance, whereas BestWayTo measures on the ground only.
    for (const GoalPlace& g : Candidates(zone, handler))
        if (!best || glm::distance(g.position, from) < glm::distance(*best, from)) best = g.position;
    return best;
}

bool LinedUpToBackOnto(const GoalPlace& trailer, glm::vec2 from, std::optional<glm::vec2> heading) {
    constexpr float kAheadMax = 45.0f;  // m ahead of the hitch point: a short reverse
    constexpr float kAsideMax = 5.0f;   // m off its line: the driving lane beside it counts
    const glm::vec2 rel = from - Ground(trailer.position);
    // With arrival (0, 1) and the truck 3 m across and 20 m along from the hitch point, ahead is
    // 20 and aside is 3, so it is lined up. This relies on arrival being a unit vector.
    const float ahead = glm::dot(rel, trailer.arrival);
    const float aside = std::abs(rel.x * trailer.arrival.y - rel.y * trailer.arrival.x);
    // A dot product of 0.7 allows about 45 degrees either side; an empty heading passes.
    const bool facing = !heading || glm::dot(*heading, trailer.arrival) > 0.7f;
    return facing && ahead > -1.0f && ahead < kAheadMax && aside < kAsideMax;
}

bool ShownStraight(const GoalPlace& goal, glm::vec2 from, std::optional<glm::vec2> heading, bool towing) {
    constexpr float kInSight = 40.0f;  // m by air: about two rigs' lengths
    if (glm::distance(from, Ground(goal.position)) <= kInSight) return true;
    return !towing && LinedUpToBackOnto(goal, from, heading);
}

std::optional<GoalWay> BestWayTo(const std::vector<GoalPlace>& goals, glm::vec2 from, std::optional<glm::vec2> heading,
                                 bool towing, const RoadRouter& router) {
    std::optional<GoalWay> best;
    float bestCost = std::numeric_limits<float>::infinity();
    for (const GoalPlace& g : goals) {
        // Until a route is found the way has an empty route and its distance by air. The penalty
        // goes into cost alone: a roadless goal 60 m off costs 600 and loses to a 500 m road, yet
        // would still report 60 m.
        GoalWay way{g, {}, glm::distance(Ground(g.position), from)};
        // A goal no road leads to counts for ten times its distance by air, as on the map.
        float cost = way.length * 10.0f;
        if (ShownStraight(g, from, heading, towing)) {
            way.route = {from, Ground(g.position)};
            cost = way.length;
        } else if (router) {
            way.route = router(from, heading, Ground(g.position), g.arrival);
            // Fewer than two points make no line to follow, so such an answer is cleared and the
            // penalised cost stands.
            if (way.route.size() >= 2) cost = way.length = PolylineLength(way.route);
            else way.route.clear();
        }
        // The strict comparison keeps the earlier goal when two cost the same.
        if (cost < bestCost) {
            bestCost = cost;
            best = std::move(way);
        }
    }
    return best;
}

std::optional<GoalWay> WayToNextGoal(const GameObject* zone, const GameHandler& handler, const glm::vec3& from,
                                     std::optional<glm::vec2> heading, const RoadRouter& router) {
    return BestWayTo(Candidates(zone, handler), Ground(from), heading, GameManager::Instance().isTrailerAttach, router);
}

// On the route (0,0), (0,10), (10,10), from (1,4) with 8 m ahead, the nearest point is 4 m along
// the first segment. The 6 m left there are used up, and the other 2 m give (2,10).
glm::vec2 PointAhead(const std::vector<glm::vec2>& route, glm::vec2 from, float ahead) {
    if (route.empty()) return from;
    if (route.size() == 1) return route.front();
    // The nearest point of the route, as a segment index and a distance along it.
    size_t seg = 0;
    float at = 0.0f, nearest = std::numeric_limits<float>::infinity();
    for (size_t i = 1; i < route.size(); ++i) {
        const glm::vec2 a = route[i - 1], ab = route[i] - a;
        const float len = glm::length(ab);
        // Here t is in metres along the segment, not a fraction; a segment of almost no length is
        // treated as its start point to avoid dividing by zero.
        const float t = len > 1e-4f ? glm::clamp(glm::dot(from - a, ab) / len, 0.0f, len) : 0.0f;
        const float d = len > 1e-4f ? glm::distance(from, a + ab * (t / len)) : glm::distance(from, a);
        if (d < nearest) {
            nearest = d;
            seg = i;
            at = t;
        }
    }
    float left = ahead;
    for (size_t i = seg; i < route.size(); ++i) {
        const glm::vec2 a = route[i - 1], ab = route[i] - a;
        const float len = glm::length(ab);
        const float from0 = i == seg ? at : 0.0f;
        if (len - from0 >= left && len > 1e-4f) return a + ab * ((from0 + left) / len);
        left -= len - from0;
    }
    return route.back();
}

}  // namespace hh
