#pragma once
// What the town's traffic sees of the road beyond its own lanes: the solid boxes of the
// truck and its trailers, the cars passing the rig on the other side of the road, and
// the people out on a crossing. Each part of the traffic fills in what it knows once a
// frame and the others read it: the rig is looked at first, the passing cars before the
// cars drive, the people on the road after they walk.
//
// Also the plane helpers and distances every part of the traffic shares.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

#include "engine/core/handle.h"
#include "game/world/road_geometry.h"

namespace hh {

class BoxCollider;
class Scene;
class TrafficCar;

namespace traffic {

inline constexpr float kMinGap = 2.0f;        // m bumper to bumper when stopped
inline constexpr float kPersonRadius = 0.4f;  // m a person takes up on the road

inline glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }
inline glm::vec2 LeftOf(const glm::vec2& d) { return -road_geometry::RightOf(d); }
// The rotation that faces an upright object along `d` in the ground plane.
inline glm::quat Facing(const glm::vec2& d) {
    return glm::angleAxis(std::atan2(d.x, d.y), glm::vec3(0.0f, 1.0f, 0.0f));
}

// An upright box seen from above.
struct Box {
    glm::vec2 centre{0.0f}, axisX{1.0f, 0.0f}, axisZ{0.0f, 1.0f};
    glm::vec2 half{0.0f};
    bool Contains(const glm::vec2& p, float margin) const {
        const glm::vec2 d = p - centre;
        return std::abs(glm::dot(d, axisX)) <= half.x + margin && std::abs(glm::dot(d, axisZ)) <= half.y + margin;
    }
};

// The box a car covers where it stands now.
Box CarBox(const TrafficCar& car);

}  // namespace traffic

class TrafficSight {
public:
    // Reads where the truck and the trailers stand this frame. The scene is searched for
    // them twice a second; their boxes are read every frame.
    void LookAtRig(Scene& scene, float dt);
    const std::vector<traffic::Box>& Rig() const { return rig_; }
    bool RigTowing() const { return rigTowing_; }  // a trailer is hitched to the truck

    // Written by the car follower before the cars drive: the cars moved over to pass the
    // rig, which oncoming cars stop for.
    std::vector<traffic::Box> passing;
    // Written by the walkers after the people walk: the people on a crossing.
    std::vector<glm::vec2> roadPeople;

private:
    std::vector<traffic::Box> rig_;
    std::vector<Handle<BoxCollider>> rigParts_;  // the solid boxes of the truck and the trailers
    float searchIn_ = 0.0f;
    bool rigTowing_ = false;
};

}  // namespace hh
