#pragma once
// Scene-wide look: ambient light, distance fog and the colours of the sky the camera
// draws when it clears to the sky. The first active Environment of the scene counts;
// without one the defaults below apply.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/roster.h"

namespace hh {

class Environment : public Component {
public:
    glm::vec3 ambientSky{0.40f, 0.45f, 0.54f};     // light from above
    glm::vec3 ambientGround{0.26f, 0.25f, 0.22f};  // light bounced from below
    bool fog = true;
    glm::vec3 fogColor{0.72f, 0.82f, 0.92f};
    float fogStart = 60.0f;  // metres from the camera
    float fogEnd = 420.0f;   // full fog
    glm::vec3 skyZenith{0.24f, 0.50f, 0.90f};
    glm::vec3 skyHorizon{0.72f, 0.84f, 0.95f};

    // In the roster from waking to destruction, enabled or not, as the sun is.
    void Awake() override { Roster<Environment>::Join(*this); }
    void OnDestroy() override { Roster<Environment>::Leave(*this, true); }
    ~Environment() override { Roster<Environment>::Leave(*this, true); }

private:
    friend class Roster<Environment>;
    int rosterSlot_ = -1;
};

}  // namespace hh
