#pragma once
// The graphics preset control of the settings panel: Low, Medium, High, the current one
// lit. A press applies the preset to the renderer at once and remembers it in the user
// settings file (graphics_setting). Its buttons are named "GraphicsLow",
// "GraphicsMedium" and "GraphicsHigh".

#include <array>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/graphics_quality.h"

namespace hh {

class Image;

class GraphicsSwitch : public Component {
public:
    std::array<Handle<Image>, 3> faces;  // Low, Medium, High

    static void Choose(QualityPreset preset);

    void OnEnable() override;
    void Update() override;  // follows a change made elsewhere (the command line, a test)

private:
    void Restyle();
    int shown_ = -1;  // the preset lit now
};

}  // namespace hh
