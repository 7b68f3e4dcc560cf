/*
 * Looks up both components once in Awake, then passes the engine rpm on each frame, doing nothing
 * while either is missing.
 */
#include "vehiclekit/engine_sound_driver.h"

namespace hh {

void EngineSoundDriver::Awake() {
    controller_ = gameObject().GetComponent<VehicleController>();
    sound_ = gameObject().GetComponent<EngineSound>();
}

void EngineSoundDriver::Update() {
    VehicleController* c = controller_.get();
    EngineSound* s = sound_.get();
    if (c && s) s->SetEngineSpeed(c->EngineRpm());
}

}  // namespace hh
