#pragma once
// The vehicle kit's settings: how the on-screen controls steer. One object for the
// whole process; scene loads never touch it, and it is not saved, so every start of
// the application begins with the defaults below (steering buttons).

namespace hh {

class KitSettings {
public:
    bool useSteeringWheel = false;  // steer with the on-screen wheel
    bool useAccelerometer = false;  // steer by tilting the device (wins over the wheel)
    bool touchControls = true;      // vehicles that accept player control take the on-screen controls

    static KitSettings& Instance();

    // Test-only: back to the defaults, as at application start. The game never calls it.
    static void ResetForTests() { Instance() = KitSettings{}; }
};

}  // namespace hh
