#pragma once
// Ripples the inner vertices of an 11 × 11 water grid (vertices numbered row by row)
// while its outer ring stays put, so tiles laid side by side never open a seam.
//
// Scene start: the phase is reset and one zero offset is kept per vertex. Every frame,
// for each vertex i off the outer ring (i mod 11 ≠ 0, (120 − i) mod 11 ≠ 0 and
// 11 ≤ i ≤ 109), with a = i + phase:
//   dy = wavesHeight · sin(a) · cos(a · wavesMode)
// the vertex moves up by dy minus the offset it was given last frame, so it always shows
// its rest height plus the current dy. Bounds are recomputed, normals are not. The phase
// grows by `speed` per second of game time (scaled, so a paused game's water stands
// still), the same at any frame rate. Vertices past 120 never move. The mesh's vertices
// are moved where they are: nothing is copied per frame.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace hh {

class WC15PRO : public Component {
public:
    float wavesHeight = 0.3f;  // height of the ripple, mesh units
    float speed = 0.9f;        // phase added per second of game time
    float wavesMode = 0.2f;    // factor of the cosine that shapes the ripple

    void Start() override;
    void Update() override;

    // Whether vertex `i` of an 11 × 11 grid is off its outer ring.
    static bool IsInner(int i);
    // The running phase: `speed` times the game time since the scene started.
    float Phase() const { return iterator_; }

private:
    float iterator_ = 0.0f;  // running phase
    std::vector<glm::vec3> lastDy_;  // offset last applied to each vertex
};

}  // namespace hh
