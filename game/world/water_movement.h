#pragma once
// Slides a water texture diagonally back and forth: every frame the main texture offset
// of `rend`'s material becomes (0.15·p, 0.15·p), p being the game time times `speed`
// bounced between 0 and 100 — up to 15 texture widths and back, one round trip every
// 200 / speed seconds.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class MeshRenderer;

class WaterMovement : public Component {
public:
    float speed = 0.7f;         // rate of the back-and-forth scroll
    Handle<MeshRenderer> rend;  // whose material's texture is moved

    void Update() override;
};

}  // namespace hh
