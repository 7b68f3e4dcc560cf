/*
 * Turns a signed throttle into brake or drive and picks the gear. Select settles the direction,
 * putting gear_ at 1 or -1 when that changes; Shift then moves it through the forward gears one
 * step at a time by engine speed. The timer Shift sets after a change holds off the next one.
 */
#include "vehiclekit/gearbox.h"

#include <algorithm>

namespace hh {

Pedals Gearbox::Select(const GearboxSettings& s, float throttleIn, float brakeIn, float speed) {
    const float throttle = std::clamp(throttleIn, -1.0f, 1.0f);
    Pedals p;
    p.brake = std::clamp(brakeIn, 0.0f, 1.0f);
    if (throttle > 0.01f) {
        if (gear_ < 0 && speed < -kDirectionChangeSpeed) {
            // Rolling back at 3 m/s, throttle 0.6 brakes with 0.6 and leaves drive at 0.
            p.brake = std::max(p.brake, throttle);
        } else {
            if (gear_ <= 0) gear_ = 1;
            p.drive = throttle;
        }
    } else if (throttle < -0.01f) {
        if (gear_ > 0 && speed > kDirectionChangeSpeed) {
            p.brake = std::max(p.brake, -throttle);
        } else {
            gear_ = -1;
            p.drive = -throttle;
        }
    }
    const int gears = int(s.gearRatios.size());
    if (gear_ > gears) gear_ = gears;
    return p;
}

void Gearbox::Shift(const GearboxSettings& s, float wheelRpm, bool driving, float dt) {
    if (shiftTimer_ > 0.0f) shiftTimer_ -= dt;
    if (gear_ < 1 || shiftTimer_ > 0.0f) return;
    const int gears = int(s.gearRatios.size());
    // With the defaults, 200 wheel rpm gives 2040 in first and shifts up; second then turns at
    // 1440, above shiftDownRpm, so it holds.
    const float rpmNow = wheelRpm * GearRatio(s, gear_) * s.finalDrive;
    if (rpmNow > s.shiftUpRpm && gear_ < gears && driving) {
        ++gear_;
        shiftTimer_ = s.shiftTime;
    } else if (rpmNow < s.shiftDownRpm && gear_ > 1) {
        --gear_;
        shiftTimer_ = s.shiftTime * 0.5f;
    }
}

float Gearbox::GearRatio(const GearboxSettings& s, int gear) {
    const int gears = int(s.gearRatios.size());
    if (gear < 0) return s.reverseRatio;
    if (gear == 0 || gears == 0) return 0.0f;
    return s.gearRatios[std::clamp(gear, 1, gears) - 1];
}

}  // namespace hh
