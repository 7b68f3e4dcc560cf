#pragma once
// The water showcase's own pieces: a camera that circles the pond and dips under it,
// and a caption naming the water variant shown.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class ChangeWater;
class Text;

// Circles `centre` and, about every 16 s, dips under the surface for a few seconds.
class ShowcaseDive : public Component {
public:
    glm::vec3 centre{0.0f};
    float radius = 24.0f;  // metres

    void Update() override;
};

// Names the water variant now shown, in the interface language.
class ShowcaseCaption : public Component {
public:
    Handle<ChangeWater> change;
    Handle<Text> caption;

    void LateUpdate() override;
};

}  // namespace hh
