#pragma once
// The game's hitch on a truck: the scene wiring hands this to the rig templates, which
// call it on the "Connector" child of every truck they build.

namespace hh {

class GameObject;

// Gives `connector` a TrailerConnector (once).
void FitTrailerConnector(GameObject& connector);

}  // namespace hh
