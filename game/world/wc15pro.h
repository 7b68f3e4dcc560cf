#pragma once
// Ripples the inner vertices of an 11 × 11 water grid (vertices numbered row by row)
// while its outer ring stays put, so tiles laid side by side never open a seam.
//
// Scene start: the phase is reset and one zero offset is kept per vertex. Every frame,
// for each vertex i off the outer ring (i mod 11 ≠ 0, (120 − i) mod 11 ≠ 0 and
// 11 ≤ i ≤ 109), with a = Δt + i + iterator:
//   dy = wavesHeight · sin(a) · cos(a · wavesMode)
// the vertex moves up by dy minus the offset it was given last frame, so it always shows
// its rest height plus the current dy. Bounds are recomputed, normals are not. The phase
// grows by `speed` per frame (not per second). Vertices past 120 never move.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace hh {

class WC15PRO : public Component {
public:
    float wavesHeight = 0.3f;  // height of the ripple, mesh units
    float speed = 0.015f;      // phase added per frame
    float wavesMode = 0.2f;    // factor of the cosine that shapes the ripple

    void Start() override;
    void Update() override;

    // Whether vertex `i` of an 11 × 11 grid is off its outer ring.
    static bool IsInner(int i);

private:
    float buf_ = 0.0f;       // index of the vertex being worked
    float iterator_ = 0.0f;  // running phase
    int32_t meshCounter_ = 0;
    std::vector<glm::vec3> lastDy_;  // offset last applied to each vertex
};

}  // namespace hh
