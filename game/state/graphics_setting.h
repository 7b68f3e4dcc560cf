#pragma once
// The player's graphics preset, remembered in the user settings file (never among the
// progress keys). Settings panels call Get and Set; Set applies the preset to the
// renderer at once and writes it down.

#include <string_view>

#include "engine/render/graphics_quality.h"

namespace hh::graphics_setting {

inline constexpr const char* kKey = "graphics.quality";  // "low", "medium" or "high"

// At start, once the GL renderer string is known: the remembered preset, or the
// renderer's default when none is remembered (or the remembered one is not a preset).
// Applies it and returns it.
QualityPreset Restore(std::string_view glRenderer);

QualityPreset Get();
// Applies `preset` to the renderer now and remembers it.
void Set(QualityPreset preset);

}  // namespace hh::graphics_setting
