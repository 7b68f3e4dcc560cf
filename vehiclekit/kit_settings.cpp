/*
 * KitSettings comes from the current engine's session, VehicleKitHooks from that of the engine
 * passed in.
 */
#include "vehiclekit/kit_settings.h"

#include "engine/core/engine.h"
#include "vehiclekit/vehicle_kit_hooks.h"

namespace hh {

KitSettings& KitSettings::Instance() { return Engine::Current().Session<KitSettings>(); }

VehicleKitHooks& VehicleKitHooks::Of(Engine& engine) { return engine.Session<VehicleKitHooks>(); }

}  // namespace hh
