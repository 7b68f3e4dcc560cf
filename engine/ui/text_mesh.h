#pragma once
// A 3D text label in the world, drawn facing the camera (a billboard).

#include <glm/glm.hpp>

#include <string>

#include "engine/core/component.h"
#include "engine/core/roster.h"

namespace hh {

class TextMesh : public Component {
public:
    std::string text;                 // UTF-8; "\n" breaks lines
    glm::vec4 color{1.0f};
    float characterSize = 0.6f;       // world units per line
    bool billboard = true;
    glm::vec4 backgroundColor{0.0f};  // a plate behind the text when alpha > 0

    // In the labels' roster while shown, so the renderer finds them without a walk.
    void OnEnable() override { Roster<TextMesh>::Join(*this); }
    void OnDisable() override { Roster<TextMesh>::Leave(*this, true); }
    ~TextMesh() override { Roster<TextMesh>::Leave(*this, true); }

private:
    friend class Roster<TextMesh>;
    int rosterSlot_ = -1;
};

}  // namespace hh
