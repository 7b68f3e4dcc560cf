/*
 * Keeps the current quality preset, its settings and the frame cap as process-wide values, and
 * converts presets to and from names. SetCurrent replaces preset and settings together through Of.
 * DefaultFor only suggests a preset from the renderer string; it sets nothing.
 */
#include "engine/render/graphics_quality.h"

#include <cctype>
#include <string>

namespace hh {
namespace {

QualityPreset g_preset = QualityPreset::High;
GraphicsQuality g_quality = GraphicsQuality::Of(QualityPreset::High);
int g_frameCap = GraphicsQuality::kDefaultFrameCap;

}  // namespace

GraphicsQuality GraphicsQuality::Of(QualityPreset preset) {
    switch (preset) {
        case QualityPreset::Low: return {false, 50};
        case QualityPreset::Medium: return {true, 75};
        case QualityPreset::High: break;
    }
    // High, and also the fallback for a value outside the enum.
    return {true, 100};
}

QualityPreset GraphicsQuality::CurrentPreset() { return g_preset; }

const GraphicsQuality& GraphicsQuality::Current() { return g_quality; }

void GraphicsQuality::SetCurrent(QualityPreset preset) {
    g_preset = preset;
    g_quality = Of(preset);
}

QualityPreset GraphicsQuality::DefaultFor(std::string_view glRenderer) {
    std::string r(glRenderer);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Matched anywhere in the lowered string, so entries here must be lower case.
    for (const char* soft : {"llvmpipe", "softpipe", "swiftshader", "software", "gdi generic", "swrast"})
        if (r.find(soft) != std::string::npos) return QualityPreset::Low;
    return QualityPreset::High;
}

int GraphicsQuality::FrameCap() { return g_frameCap; }

void GraphicsQuality::SetFrameCap(int framesPerSecond) { g_frameCap = framesPerSecond > 0 ? framesPerSecond : 0; }

const char* PresetName(QualityPreset preset) {
    switch (preset) {
        case QualityPreset::Low: return "low";
        case QualityPreset::Medium: return "medium";
        case QualityPreset::High: break;
    }
    return "high";
}

std::optional<QualityPreset> ParsePreset(std::string_view name) {
    // Compares with PresetName, so the spellings live in one place. The match is exact: "Low"
    // gives nothing.
    for (QualityPreset p : {QualityPreset::Low, QualityPreset::Medium, QualityPreset::High})
        if (name == PresetName(p)) return p;
    return std::nullopt;
}

}  // namespace hh
