#pragma once
// The vehicle kit's settings: how the on-screen controls steer. One object for the
// running engine (a play session); scene loads never touch it, and it is not saved, so
// every start of the application begins with the defaults below (steering buttons).

namespace hh {

class KitSettings {
public:
    bool useSteeringWheel = false;  // steer with the on-screen wheel
    bool useAccelerometer = false;  // steer by tilting the device (wins over the wheel)
    bool touchControls = true;      // vehicles that accept player control take the on-screen controls
    // Backing with a trailer, the wheel asks for the hitch angle and the truck steers to
    // hold it (off: the wheel steers the truck as when driving forwards).
    bool trailerBackingAssist = true;

    // The settings of the running engine.
    static KitSettings& Instance();
};

}  // namespace hh
