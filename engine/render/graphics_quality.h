#pragma once
// The graphics quality presets and the one the renderer draws with. A preset fixes how
// much of the machine a frame may take: the sun's shadows, the render scale (the 3D view
// drawn at a fraction of the window's pixels and stretched to fill it; the interface
// always at full size) and the frame cap.
//
//   preset   shadows   render scale   frame cap
//   high     on        100 %          off (vsync holds the rate)
//   medium   on         75 %          30 a second
//   low      off        50 %          60 a second
//
// "low" is the fluid one, for the weakest machines: what it leaves out buys close to 60
// frames a second on a software rasteriser with two cores. "medium" keeps the shadows
// and holds a steady 30 there (uncapped it would wander between about 28 and 40 with
// the view) without taking the machine's every cycle.
//
// The renderer reads the current quality every frame, so a change applies at once.
// Remembering the player's choice is the game's business (game/state/graphics_setting.h).

#include <optional>
#include <string_view>

namespace hh {

enum class QualityPreset { Low, Medium, High };

struct GraphicsQuality {
    bool shadows = true;
    int renderScalePercent = 100;  // 50..100
    int frameCap = 0;              // frames a second; 0: no cap of its own

    static GraphicsQuality Of(QualityPreset preset);

    // The quality the renderer and the frame loop use now (High until set).
    static QualityPreset CurrentPreset();
    static const GraphicsQuality& Current();
    static void SetCurrent(QualityPreset preset);

    // The preset a renderer string calls for: a software rasteriser ("llvmpipe",
    // "softpipe", "SwiftShader", Microsoft's "GDI Generic") gets Medium, hardware High.
    static QualityPreset DefaultFor(std::string_view glRenderer);
};

// "low", "medium", "high" (the command line's and the settings file's spelling).
const char* PresetName(QualityPreset preset);
std::optional<QualityPreset> ParsePreset(std::string_view name);

}  // namespace hh
