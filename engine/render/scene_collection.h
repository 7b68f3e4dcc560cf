#pragma once
// What a frame draws, gathered from the rosters of what is shown: the meshes (moving
// ones as they are, still ones through the static batches), the 3D text labels, the
// main cameras, the sun and the environment (the first of each that is shown, of the
// scenes drawn). World matrices are worked out once a frame, from the pose source
// where it gives one.

#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/render/render_device.h"

namespace hh {

class Camera;
class Engine;
class Environment;
class GameObject;
class GpuResources;
class Light;
class StaticBatches;

// World pose of an object whose pose belongs to physics; false: use the hierarchy.
using ScenePoseSource = std::function<bool(const GameObject&, glm::vec3& position, glm::quat& rotation)>;

class SceneCollection {
public:
    SceneCollection(GpuResources& gpu, StaticBatches& batches) : gpu_(gpu), batches_(batches) {}

    void Collect(Engine& engine, const ScenePoseSource& poses);

    std::vector<DrawItem> items;    // moving meshes, then the static ones
    std::vector<LabelItem> labels;
    std::vector<Camera*> cameras;   // the enabled main cameras, in drawing order
    const Light* sun = nullptr;
    const Environment* environment = nullptr;

private:
    // The world matrix of an object: its physics pose where it has one, else its
    // parent's world matrix times its own local one.
    const glm::mat4& WorldOf(const GameObject& go);

    GpuResources& gpu_;
    StaticBatches& batches_;
    const ScenePoseSource* poses_ = nullptr;
    std::vector<DrawItem> stillItems_;  // this frame's still meshes, for a regrouping
    std::unordered_map<const GameObject*, glm::mat4> worlds_;  // this frame's world matrices
    uint64_t rosterSeen_ = ~uint64_t{0};
};

}  // namespace hh
