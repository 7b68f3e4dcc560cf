/*
 * Connects the saved preset name with the renderer's current quality, which Get reads directly
 * without consulting the settings.
 */
#include "game/state/graphics_setting.h"

#include "engine/store/user_settings.h"

namespace hh::graphics_setting {

QualityPreset Restore(std::string_view glRenderer) {
    QualityPreset preset = GraphicsQuality::DefaultFor(glRenderer);
    // The default stands unless a saved name exists and also parses as a preset.
    if (const auto saved = UserSettings::Current().GetString(kKey))
        if (const auto p = ParsePreset(*saved)) preset = *p;
    GraphicsQuality::SetCurrent(preset);
    return preset;
}

QualityPreset Get() { return GraphicsQuality::CurrentPreset(); }

void Set(QualityPreset preset) {
    GraphicsQuality::SetCurrent(preset);
    UserSettings::Current().SetString(kKey, PresetName(preset));
}

}  // namespace hh::graphics_setting
