/*
 * Holds the one settings object, built on the first Instance call.
 */
#include "vehiclekit/kit_settings.h"

namespace hh {

KitSettings& KitSettings::Instance() {
    static KitSettings settings;
    return settings;
}

}  // namespace hh
