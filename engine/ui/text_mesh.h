#pragma once
// A 3D text label in the world, drawn facing the camera (a billboard).

#include <glm/glm.hpp>

#include <string>

#include "engine/core/component.h"

namespace hh {

class TextMesh : public Component {
public:
    std::string text;                 // UTF-8; "\n" breaks lines
    glm::vec4 color{1.0f};
    float characterSize = 0.6f;       // world units per line
    bool billboard = true;
    glm::vec4 backgroundColor{0.0f};  // a plate behind the text when alpha > 0
};

}  // namespace hh
