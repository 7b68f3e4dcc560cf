#include "game/scenes/rig_models.h"

#include "engine/core/game_object.h"

namespace hh {

// Filled in once the render components land.
void BuildTruckModel(GameObject& root, int truckNumber) {
    (void)root;
    (void)truckNumber;
}

void BuildTrailerModel(GameObject& root, const std::string& templateName) {
    (void)root;
    (void)templateName;
}

}  // namespace hh
