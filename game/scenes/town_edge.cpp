#include "game/scenes/town_edge.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/scenes/world_models.h"

namespace hh {

namespace {

// Long and low at the far edge of the town: its shadow is not worth a shadow pass.
void AttachUnshadowed(GameObject& parent, const std::string& name, MeshBuilder& mb) {
    AttachMesh(parent, name, mb.Build()).GetComponent<MeshRenderer>()->castShadows = false;
}

}  // namespace

void BuildTownEdge(Scene& scene) {
    constexpr float kHeight = 3.2f, kThick = 0.8f, kFence = 1.6f;
    constexpr float kPostSpacing = 12.0f;  // m
    // Posts in pieces of this many, each small enough for the renderer to leave out when
    // it is out of view or past the fog: from anywhere in town most of the fence is.
    constexpr int kPostsPerPiece = 8;
    const glm::vec4 concrete{0.70f, 0.69f, 0.66f, 1.0f};
    const glm::vec4 band{0.85f, 0.55f, 0.12f, 1.0f};
    const glm::vec4 steel{0.35f, 0.38f, 0.42f, 1.0f};
    GameObject& edge = scene.CreateObject("TownEdge");
    MeshBuilder mb;
    const float e = kTownEdge;
    const int posts = int(2.0f * e / kPostSpacing) + 1;
    for (int side = 0; side < 4; ++side) {
        // Each side runs the full width; the corners overlap.
        const bool alongX = side < 2;
        const float at = (side % 2 == 0 ? -1.0f : 1.0f) * e;
        const glm::vec3 centre = alongX ? glm::vec3(0.0f, 0.0f, at) : glm::vec3(at, 0.0f, 0.0f);
        const glm::vec3 size = alongX ? glm::vec3(2.0f * e + kThick, kHeight, kThick)
                                      : glm::vec3(kThick, kHeight, 2.0f * e + kThick);
        GameObject& wall = edge.CreateChild("Wall" + std::to_string(side));
        wall.localPosition = centre;
        // Tall enough that nothing climbs it: the collider reaches well above the fence.
        wall.AddComponent<BoxCollider>([&](BoxCollider& b) {
            b.size = {size.x, 8.0f, size.z};
            b.center = {0.0f, 4.0f, 0.0f};
        });
        // The wall stands on the ground; its ends lie in the next side's outer face, and
        // the band's ends inside the next side's band.
        const unsigned ends =
            alongX ? MeshBuilder::kLeft | MeshBuilder::kRight : MeshBuilder::kFront | MeshBuilder::kBack;
        mb.Box(centre + glm::vec3(0.0f, 0.5f * kHeight, 0.0f), size, concrete, MeshBuilder::kNoBottom & ~ends);
        const glm::vec3 bandSize = alongX ? glm::vec3(size.x, 0.35f, kThick + 0.04f)
                                          : glm::vec3(kThick + 0.04f, 0.35f, size.z);
        mb.Box(centre + glm::vec3(0.0f, 0.75f * kHeight, 0.0f), bandSize, band, MeshBuilder::kAllFaces & ~ends);
        // A rail on top and one halfway up the fence posts.
        const float length = 2.0f * e;
        const glm::vec3 rail = alongX ? glm::vec3(length, 0.1f, 0.1f) : glm::vec3(0.1f, 0.1f, length);
        mb.Box(centre + glm::vec3(0.0f, kHeight + kFence, 0.0f), rail, steel);
        mb.Box(centre + glm::vec3(0.0f, kHeight + 0.55f * kFence, 0.0f), rail, steel);
        // The posts stand on the wall, in pieces along it (in the wall's own frame).
        for (int first = 0, piece = 0; first < posts; first += kPostsPerPiece, ++piece) {
            MeshBuilder pb;
            for (int i = first; i < std::min(first + kPostsPerPiece, posts); ++i) {
                const float s = -e + kPostSpacing * float(i);
                const glm::vec3 p = alongX ? glm::vec3(s, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, s);
                pb.Box(p + glm::vec3(0.0f, kHeight + 0.5f * kFence, 0.0f), {0.12f, kFence, 0.12f}, steel,
                       MeshBuilder::kNoBottom);
            }
            AttachUnshadowed(wall, "Posts" + std::to_string(piece), pb);
        }
    }
    AttachUnshadowed(edge, "TownEdgeModel", mb);
}

}  // namespace hh
