#include "game/menu/graphics_switch.h"

#include "engine/ui/image.h"
#include "game/widgets/menu_widgets.h"
#include "game/state/graphics_setting.h"

namespace hh {

void GraphicsSwitch::Choose(QualityPreset preset) { graphics_setting::Set(preset); }

void GraphicsSwitch::OnEnable() { Restyle(); }

void GraphicsSwitch::Update() {
    if (static_cast<int>(graphics_setting::Get()) != shown_) Restyle();
}

void GraphicsSwitch::Restyle() {
    shown_ = static_cast<int>(graphics_setting::Get());
    for (int i = 0; i < static_cast<int>(faces.size()); ++i) menu_widgets::LightChoice(faces[i].get(), i == shown_);
}

}  // namespace hh
