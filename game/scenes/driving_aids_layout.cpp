/*
 * Sets up the player's driving helpers and supplies the road geometry they work on. The recovery
 * component gets two callbacks, one snapping a position to a lane centre and one routing over the
 * town plan, and the read-outs hold a handle to that component, so it is created before them.
 */
#include "game/scenes/driving_aids_layout.h"

#include "engine/core/scene.h"
#include "game/gameplay/driving_aids.h"
#include "game/gameplay/driving_hud.h"
#include "game/gameplay/truck_recovery.h"
#include <memory>

#include "game/scenes/ambience_layout.h"
#include "game/world/city_map.h"
#include "game/world/town_plan.h"
#include "game/state/sound_assets.h"

namespace hh {

// Distance alone picks the road; the heading only decides which of its two sides is returned.
void NearestRoadLane(const glm::vec3& from, const glm::vec3& heading, glm::vec3& lane, glm::vec3& along) {
    const glm::vec2 p(from.x, from.z);
    float best = 1e30f;
    // With no usable link these defaults stand: the lane is taken beside `from` itself, running
    // along +z.
    glm::vec2 bestPoint(p), bestDir(0.0f, 1.0f);
    for (const city::RoadLink& link : city::RoadLinks()) {
        const glm::vec2 a = city::NodePosition(link.a), b = city::NodePosition(link.b);
        const glm::vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        if (len2 < 1e-6f) continue;
        // Keep clear of the junctions at the ends: a lane there runs two ways.
        const float margin = city::kRoadHalfWidth + 6.0f;
        const float len = std::sqrt(len2);
        // The margin is a length and t a fraction of the link: a margin of 10 on a link of 100
        // keeps t within 0.1 to 0.9.
        const float t = glm::clamp(glm::dot(p - a, ab) / len2, margin / len, 1.0f - margin / len);
        const glm::vec2 q = a + ab * t;
        const float d = glm::distance(p, q);
        if (d < best) {
            best = d;
            bestPoint = q;
            bestDir = ab / len;
        }
    }
    // Flip before taking the side, since the side follows the direction: (0, 1) puts the lane
    // towards +x, (0, -1) towards -x. A heading square to the road keeps the link's a-to-b
    // direction.
    if (bestDir.x * heading.x + bestDir.y * heading.z < 0.0f) bestDir = -bestDir;
    const glm::vec2 right(bestDir.y, -bestDir.x);
    const glm::vec2 centre = bestPoint + right * city::kDriveLane;
    lane = {centre.x, 0.0f, centre.y};
    along = {bestDir.x, 0.0f, bestDir.y};
}

void BuildDrivingAids(Scene& scene) {
    scene.CreateObject("DrivingAids").AddComponent<DrivingAids>();
    TruckRecovery& recovery = scene.CreateObject("TruckRecovery").AddComponent<TruckRecovery>(
        [](TruckRecovery& r) {
            r.nearestLane = NearestRoadLane;
            // The plan is built once here and shared by copies of the callback, so a route request
            // does not rebuild it.
            r.roadRoute = [plan = std::make_shared<const TownPlan>(MakeTownPlan())](
                              glm::vec2 from, std::optional<glm::vec2> heading, glm::vec2 to, glm::vec2 arrival) {
                const std::optional<RoadRoute> route = ShortestRoadRoute(*plan, from, to, heading, arrival);
                // No route is reported as an empty list of points.
                return route ? route->points : std::vector<glm::vec2>{};
            };
        });
    scene.CreateObject("DrivingHud").AddComponent<DrivingHud>([&](DrivingHud& h) {
        h.recovery = Handle<TruckRecovery>(recovery);
        h.hitchSound = LoadSound("hitch.wav");
    });
}

}  // namespace hh
