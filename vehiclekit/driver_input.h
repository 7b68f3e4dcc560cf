#pragma once
// What a driver does with the pedals and the wheel, set every frame by whoever drives
// the truck: the on-screen / keyboard / gamepad controls, the autopilot, a test.
//
// The gearbox is automatic. `throttle` is signed: + drives forwards, - backwards. Asking
// for the other direction while still rolling brakes first; the gearbox selects reverse
// (or first) once the truck has all but stopped.

namespace hh {

struct DriverInput {
    float throttle = 0.0f;   // -1..1: + forwards, - reverse
    float brake = 0.0f;      // 0..1 service brake on every wheel
    float steer = 0.0f;      // -1..1: - left, + right (towards the truck's +x)
    bool handbrake = false;  // locks the rear axles and holds the truck when stopped
};

}  // namespace hh
