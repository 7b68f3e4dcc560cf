#pragma once
// Feeds a truck's engine speed to its motor sound every frame. Sits on the object of
// the VehicleController, next to an EngineSound.

#include "engine/audio/engine_sound.h"
#include "engine/core/component.h"
#include "vehiclekit/vehicle_controller.h"

namespace hh {

class EngineSoundDriver : public Component {
public:
    void Awake() override;
    void Update() override;

private:
    Handle<VehicleController> controller_;
    Handle<EngineSound> sound_;
};

}  // namespace hh
