#pragma once
// An offer of a new truck: "UnLockBus" reloads the main menu straight into the garage,
// "Close" hides the offer. Other names are ignored. Nothing in the game shows it by
// itself; a scene that wants the offer places it (BuildUnLockBusDialog) and shows it.

#include <string>

#include "engine/core/component.h"

namespace hh {

class UnLockBusDialog : public Component {
public:
    void Buttons(const std::string& name);
};

// A hidden offer panel under `canvas` (full screen, a dimmed backdrop, the question,
// "UnLockBus" and "Close"), its buttons bound to the component. Returns its object.
GameObject& BuildUnLockBusDialog(GameObject& canvas);

}  // namespace hh
