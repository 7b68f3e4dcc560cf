#pragma once
// A text widget: a string drawn inside its rectangle.

#include <string>

#include "engine/ui/graphic.h"

namespace hh {

enum class TextAlign { Left, Center, Right };

class Text : public Graphic {
public:
    std::string text;         // UTF-8; "\n" breaks lines
    float fontSize = 32.0f;   // canvas units
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool outline = false;     // dark outline for text over the 3D view
};

}  // namespace hh
