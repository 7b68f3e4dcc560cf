#pragma once
// A truck's automatic gearbox with reverse: its settings (ratios, shift points) and its
// running state (the gear in, the time left of a change).

#include <vector>

namespace hh {

struct GearboxSettings {
    float shiftUpRpm = 2000.0f;
    float shiftDownRpm = 1100.0f;
    std::vector<float> gearRatios{3.4f, 2.4f, 1.75f, 1.3f, 1.0f, 0.8f};
    float reverseRatio = 3.4f;
    float finalDrive = 3.0f;
    float drivelineEfficiency = 0.9f;
    float shiftTime = 0.35f;        // s without drive while a gear changes
};

// What the pedals come to once the gearbox has chosen the direction (0..1 each).
struct Pedals {
    float brake = 0.0f;
    float drive = 0.0f;  // of the engine, in the gear's direction
};

class Gearbox {
public:
    // Asking for the other direction brakes until the truck is slower than this (m/s).
    static constexpr float kDirectionChangeSpeed = 0.5f;

    // The direction from the driver's `throttle` (-1..1, + forwards) and `brake` at
    // `speed` (m/s along the truck, + forwards): the pedals it leaves, and the gear.
    Pedals Select(const GearboxSettings& s, float throttle, float brake, float speed);
    // Going forwards, shifts up (while driving) and down at the settings' engine
    // speeds; `wheelRpm` is the driven wheels' speed, `dt` the step in seconds.
    void Shift(const GearboxSettings& s, float wheelRpm, bool driving, float dt);
    // From the engine to the wheels, final drive included; 0 in neutral.
    float Ratio(const GearboxSettings& s) const { return GearRatio(s, gear_) * s.finalDrive; }
    bool Shifting() const { return shiftTimer_ > 0.0f; }
    int Gear() const { return gear_; }  // -1 reverse, 0 neutral, 1.. forward

private:
    static float GearRatio(const GearboxSettings& s, int gear);
    int gear_ = 1;
    float shiftTimer_ = 0.0f;
};

}  // namespace hh
