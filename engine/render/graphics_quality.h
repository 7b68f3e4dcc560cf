#pragma once
// The graphics quality presets and the one the renderer draws with, and the frame cap.
// A preset fixes how much of the machine a frame may take: the sun's shadows and the
// render scale (the 3D view drawn at a fraction of the window's pixels and stretched to
// fill it; the interface always at full size).
//
//   preset   shadows   render scale   a frame's cost on a software rasteriser
//   high     on        100 %          about 2.9 times low's
//   medium   on         75 %          about 2.1 times low's
//   low      off        50 %          0.6-0.75 cores at 60 a second on two cores
//
// The frame cap is a setting of its own (30, 60 or off; 60 unless chosen), the same for
// every preset: where vsync does not hold the rate, the frame loop sleeps off the rest
// of each frame.
//
// The renderer reads the current quality every frame, so a change applies at once.
// Remembering the player's choice, and choosing one for them, is the game's business
// (game/state/graphics_setting.h).

#include <optional>
#include <string_view>

namespace hh {

enum class QualityPreset { Low, Medium, High };

struct GraphicsQuality {
    bool shadows = true;
    int renderScalePercent = 100;  // 50..100

    static GraphicsQuality Of(QualityPreset preset);

    // The quality the renderer and the frame loop use now (High until set).
    static QualityPreset CurrentPreset();
    static const GraphicsQuality& Current();
    static void SetCurrent(QualityPreset preset);

    // The preset a renderer string calls for: a software rasteriser ("llvmpipe",
    // "softpipe", "SwiftShader", Microsoft's "GDI Generic") gets Low, hardware High.
    static QualityPreset DefaultFor(std::string_view glRenderer);

    // Frames a second the loop holds at most where vsync does not; 0: no cap.
    static constexpr int kDefaultFrameCap = 60;
    static int FrameCap();
    static void SetFrameCap(int framesPerSecond);  // below 0 reads as 0
};

// The player's frame cap choices, in the order the settings panels offer them.
inline constexpr int kFrameCapChoices[] = {30, 60, 0};

// "low", "medium", "high" (the command line's and the settings file's spelling).
const char* PresetName(QualityPreset preset);
std::optional<QualityPreset> ParsePreset(std::string_view name);

}  // namespace hh
