#pragma once
// A filled rectangle: colour with alpha, optional rounded corners and a simple icon.

#include <string>

#include "engine/ui/graphic.h"

namespace hh {

class Image : public Graphic {
public:
    float cornerRadius = 0.0f;  // canvas units
    // A named vector icon drawn inside, or empty: "pause", "play", "next", "right",
    // "left", "back", "up", "down", "close", "sound_on", "sound_off", "restart", "home",
    // "lock", "coin", "fuel", "camera", "settings", "check", "video", "wheel",
    // "circle", "hand", "tyre". An unknown name draws nothing. Icons turn with the
    // object's rotation about the screen axis, as the rectangle does.
    std::string icon;
    glm::vec4 iconColor{1.0f};
};

}  // namespace hh
