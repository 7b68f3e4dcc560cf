#pragma once
// The look of the town's traffic, built in code: cars, people whose legs and arms the
// animation controller swings, signal heads with their lamps per phase, bus stops.
// Every kind of car and person draws with meshes and materials shared by all its
// copies, so the renderer can draw a whole kind at once.
//
// Builders add children with MeshRenderer components only; sizes are metres, y is
// up, +z forward, pieces stand on y = 0 of `root`.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/animator.h"

namespace hh {

class GameObject;
class Material;
class Mesh;

inline constexpr int kTrafficCarKinds = 6;
inline constexpr int kTrafficPersonLooks = 8;  // even looks are men, odd ones women

// A car 4.2 m long and 1.8 m wide, facing +z. `kind` 0..5 picks body and paint.
void BuildTrafficCarModel(GameObject& root, int kind);

// A person about 1.75 m tall facing +z, with the animated children "LeftLeg",
// "RightLeg", "LeftArm" and "RightArm" (pivots at the hips and shoulders).
void BuildWalkingPersonModel(GameObject& root, int look);
// The clips of such a person: "Idle" (first) and "Walk", and the "Walk" parameter
// choosing between them.
std::vector<AnimationClip> PersonClips();
std::vector<AnimatorTransition> PersonTransitions();

// The signal heads of a four-way junction centred on `root`: one for each arriving
// lane, on the kerb beside its stop line, and one at each end of each crossing.
void BuildSignalHeads(GameObject& root);
// The lamps lit during `phase` (0..7) of the signal plan, on the heads of
// BuildSignalHeads, as one unlit mesh on `root`.
void BuildSignalPhaseLamps(GameObject& root, int phase);

// The posts of those heads, in the junction's space, in a fixed order (per leg: its
// car head, then the two walking heads of its crossing); bit i of a `knocked` mask is
// post i. Car posts are 3.4 m tall with the head on top, walking posts 2.4 m.
struct SignalPostPlace {
    glm::vec3 at{0.0f};
    glm::quat facing{1.0f, 0.0f, 0.0f, 0.0f};
    bool car = false;
};
std::vector<SignalPostPlace> SignalPosts();
// Rebuilds the heads and every phase's lamps of `junction` (built by the two above)
// without the posts in `knocked`.
void RebuildSignalMeshes(GameObject& junction, uint32_t knocked);
// One post with its head (lamps dark), standing at the origin facing +z: a knocked post.
std::shared_ptr<Mesh> SignalPostMesh(bool car);
std::shared_ptr<Material> SignalPostMaterial();

// A bus shelter facing +z: roof, back panel, bench and a sign.
void BuildBusShelter(GameObject& root);

}  // namespace hh
