#pragma once
// Puts the game's hitch on every truck: installs the rig templates' onConnectorBuilt
// hook so each truck's "Connector" child gets a TrailerConnector. Call once at boot,
// before any truck is copied.

namespace hh {

void InstallGameplayHooks();

}  // namespace hh
