/*
 * Advances the offset on each update, even without a live renderer, and writes it to the material
 * when there is one.
 */
#include "game/world/dome_texture_movement.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"

namespace hh {

void DomeTextureMovement::Update() {
    offset.x = std::fmod(offset.x + speed * static_cast<float>(engine().clock.deltaTime), 1.0f);
    if (MeshRenderer* r = rend.get(); r && r->material) r->material->SetTextureOffset("_MainTex", offset);
}

}  // namespace hh
