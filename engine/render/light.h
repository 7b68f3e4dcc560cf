#pragma once
// The sun: a directional light shining along +z of its object, with a shadow map
// around the camera. The first active Light of the scene lights it.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/roster.h"

namespace hh {

class Light : public Component {
public:
    glm::vec3 color{0.92f, 0.87f, 0.78f};
    float intensity = 1.0f;         // 0..2
    bool shadows = true;
    float shadowDistance = 60.0f;   // metres in front of the camera that get shadows
    float shadowStrength = 0.75f;    // 0 no darkening .. 1 full

    // In the lights' roster from waking to destruction, enabled or not: a switched-off
    // sun still is the scene's sun (it leaves the scene unlit by the sun).
    void Awake() override { Roster<Light>::Join(*this); }
    void OnDestroy() override { Roster<Light>::Leave(*this, true); }
    ~Light() override { Roster<Light>::Leave(*this, true); }

private:
    friend class Roster<Light>;
    int rosterSlot_ = -1;
};

}  // namespace hh
