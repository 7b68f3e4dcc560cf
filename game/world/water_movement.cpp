/*
 * Sets a material's texture offset from the total game time, so nothing accumulates and the frame
 * rate does not alter the path.
 */
#include "game/world/water_movement.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/mesh_renderer.h"

namespace hh {

void WaterMovement::Update() {
    MeshRenderer* r = rend.get();
    if (!r || !r->material) return;
    // At speed 0.7 and 10 s, p is 7 and both offsets are 1.05.
    const float p = PingPong(static_cast<float>(engine().clock.time) * speed, 100.0f);
    r->material->SetTextureOffset("_MainTex", glm::vec2(0.15f * p, 0.15f * p));
}

}  // namespace hh
