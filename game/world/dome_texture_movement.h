#pragma once
// Drifts a texture sideways (the clouds of the sky dome): every frame offset.x grows by
// speed·Δt and wraps by the truncated remainder of 1, keeping its sign (a positive speed
// from [0, 1) stays in [0, 1), a negative one from (−1, 0] stays in (−1, 0]); offset.y
// stays as set. The offset goes to the main texture of `rend`'s material.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class MeshRenderer;

class DomeTextureMovement : public Component {
public:
    float speed = 0.1f;         // texture widths per second of game time
    glm::vec2 offset{0.0f};     // current offset; x is advanced here
    Handle<MeshRenderer> rend;  // whose material's main texture is moved

    void Update() override;
};

}  // namespace hh
