#include "game/scenes/town_edge.h"

#include <cmath>
#include <string>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/scenes/world_models.h"

namespace hh {

void BuildTownEdge(Scene& scene) {
    constexpr float kHeight = 3.2f, kThick = 0.8f, kFence = 1.6f;
    const glm::vec4 concrete{0.70f, 0.69f, 0.66f, 1.0f};
    const glm::vec4 band{0.85f, 0.55f, 0.12f, 1.0f};
    const glm::vec4 steel{0.35f, 0.38f, 0.42f, 1.0f};
    GameObject& edge = scene.CreateObject("TownEdge");
    MeshBuilder mb;
    const float e = kTownEdge;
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
        mb.Box(centre + glm::vec3(0.0f, 0.5f * kHeight, 0.0f), size, concrete);
        const glm::vec3 bandSize = alongX ? glm::vec3(size.x, 0.35f, kThick + 0.04f)
                                          : glm::vec3(kThick + 0.04f, 0.35f, size.z);
        mb.Box(centre + glm::vec3(0.0f, 0.75f * kHeight, 0.0f), bandSize, band);
        // Fence posts and a rail on top.
        const float length = 2.0f * e;
        for (float s = -e; s <= e; s += 12.0f) {
            const glm::vec3 p = alongX ? glm::vec3(s, 0.0f, at) : glm::vec3(at, 0.0f, s);
            mb.Box(p + glm::vec3(0.0f, kHeight + 0.5f * kFence, 0.0f), {0.12f, kFence, 0.12f}, steel);
        }
        const glm::vec3 rail = alongX ? glm::vec3(length, 0.1f, 0.1f) : glm::vec3(0.1f, 0.1f, length);
        mb.Box(centre + glm::vec3(0.0f, kHeight + kFence, 0.0f), rail, steel);
        mb.Box(centre + glm::vec3(0.0f, kHeight + 0.55f * kFence, 0.0f), rail, steel);
    }
    // Long and low at the far edge of the town: its shadow is not worth a shadow pass.
    AttachMesh(edge, "TownEdgeModel", mb.Build()).GetComponent<MeshRenderer>()->castShadows = false;
}

}  // namespace hh
