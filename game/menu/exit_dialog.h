#pragma once
// The main menu's "exit the game?" dialog. Each time it is shown its panel grows to
// full size in 0.25 s; "No" shrinks the panel to 0.3 of its size in 0.25 s and then
// hides the dialog, "Yes" quits the game, "RateUs" does nothing. Other names are
// ignored.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class RectTransform;

class ExitDialog : public Component {
public:
    static constexpr float kPopSeconds = 0.25f;
    static constexpr float kShrunkScale = 0.3f;

    Handle<RectTransform> backGroundRectTrans;  // the dialog's panel

    void Buttons(const std::string& name);
    void DisableDialog();  // hides the dialog's own object

    void OnEnable() override;

private:
    void ScalePanel(float to);
};

}  // namespace hh
