#pragma once
// A filled rectangle: colour with alpha, optional rounded corners and a simple icon.

#include <string>

#include "engine/ui/graphic.h"

namespace hh {

class Image : public Graphic {
public:
    float cornerRadius = 0.0f;  // canvas units
    std::string icon;           // a named vector icon drawn inside ("pause", "sound_on", ...), or empty
    glm::vec4 iconColor{1.0f};
};

}  // namespace hh
