#pragma once
// Where the running mission wants the truck next: the delivery zone once a trailer is
// hitched, before that a waiting trailer; nothing once it is delivered. The goal arrow
// points along the road route there, and a reset truck is set down facing along it.

#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace hh {

class GameHandler;
class GameObject;

// `zone` is the scene's delivery zone (may be null); `from` where the truck is. Before a
// hitch, the nearest waiting trailer as the crow flies.
std::optional<glm::vec3> NextGoal(const GameObject* zone, const GameHandler& handler, const glm::vec3& from);

// A goal and the way a truck should be travelling when it gets there: along the bay, or
// along a trailer so as to pass it and back onto its hitch.
struct GoalPlace {
    glm::vec3 position{0.0f};
    glm::vec2 arrival{0.0f, 1.0f};  // unit, on the ground (x, z)
};

// The road route a rig can drive from `from` (facing `heading`, or any way when empty)
// to `to`, arriving travelling `arrival`: a polyline on the ground (x, z), start first;
// empty when the roads do not lead there. Set by the scene builder from the town's roads.
using RoadRouter = std::function<std::vector<glm::vec2>(glm::vec2 from, std::optional<glm::vec2> heading,
                                                        glm::vec2 to, glm::vec2 arrival)>;

// Whether a truck at `from` facing `heading` is lined up to back onto a trailer
// (`trailer` its hitch point and the way it faces): a little way ahead of it on its
// line, facing its way. Then the way there is straight back, not round a block.
bool LinedUpToBackOnto(const GoalPlace& trailer, glm::vec2 from, std::optional<glm::vec2> heading);

// Whether the way to `goal` is shown straight rather than by road: a goal a few
// lengths of a rig away is in sight, and a route that must arrive facing its way would
// send the player round a block for it (hundreds of metres for a bay 20 m off); and a
// trailer the truck is lined up to back onto (`towing` false).
bool ShownStraight(const GoalPlace& goal, glm::vec2 from, std::optional<glm::vec2> heading, bool towing);

struct GoalWay {
    GoalPlace goal;
    std::vector<glm::vec2> route;  // empty: no road route (or no router); go straight
    float length = 0.0f;           // metres along the route, or straight there
};

// Of `goals`, the one with the shortest way from `from` (facing `heading`), and that
// way: straight where ShownStraight says so, else by the router's road route (by air,
// counted ten times, where no road leads). The goal arrow and the town map both ask
// this, so they always show the same way.
std::optional<GoalWay> BestWayTo(const std::vector<GoalPlace>& goals, glm::vec2 from, std::optional<glm::vec2> heading,
                                 bool towing, const RoadRouter& router);

// The next goal and the way there: the zone when towing, else the waiting trailer with
// the shortest route (by air when no router is given or no road leads to any).
std::optional<GoalWay> WayToNextGoal(const GameObject* zone, const GameHandler& handler, const glm::vec3& from,
                                     std::optional<glm::vec2> heading, const RoadRouter& router);

// The point `ahead` metres on along `route` from the point of it nearest to `from`
// (the route's end when it is shorter).
glm::vec2 PointAhead(const std::vector<glm::vec2>& route, glm::vec2 from, float ahead);

}  // namespace hh
