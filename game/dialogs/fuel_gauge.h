#pragma once
// The fuel gauge of the gameplay screen: a bar that fills with the fuel bought at the
// fuel panel in this level (nothing burns it) and the amount as "<units>/<cap>", under a
// caption that says what it counts (the layout's).
// Read every frame from the fuel panel, open or not.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class FuelDialogScript;
class RectTransform;
class Text;

class FuelGauge : public Component {
public:
    Handle<FuelDialogScript> fuelDialog;
    Handle<RectTransform> bar;  // grows from the left edge of its track
    Handle<Text> amount;
    float trackWidth = 100.0f;  // canvas units of a full tank

    // Share of the tank the gauge shows, 0..1.
    float Shown() const { return shown_; }

    void Update() override;

private:
    float shown_ = -1.0f;  // nothing drawn yet
};

}  // namespace hh
