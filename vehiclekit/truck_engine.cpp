/*
 * Run stores the engine speed that Torque and Normalised read, so it comes first in each step;
 * Governor keeps no state.
 */
#include "vehiclekit/truck_engine.h"

#include <algorithm>
#include <cmath>

namespace hh {

namespace {

constexpr float kPi = 3.14159265f;

float TorqueCurve(const EngineSettings& s, float rpm) {
    // Normalised: 0.6 at idle, full from 1100 to 1600 rpm, 0.75 at the redline.
    if (rpm <= s.idleRpm) return 0.6f;
    if (rpm < 1100.0f) return 0.6f + 0.4f * (rpm - s.idleRpm) / std::max(1100.0f - s.idleRpm, 1.0f);
    if (rpm <= 1600.0f) return 1.0f;
    const float k = std::clamp((rpm - 1600.0f) / std::max(s.redlineRpm - 1600.0f, 1.0f), 0.0f, 1.0f);
    return 1.0f - 0.25f * k;
}

}  // namespace

void TruckEngine::Run(const EngineSettings& s, float wheelRpm, float ratio, float drive) {
    float rpm = wheelRpm * ratio;
    // With the default settings full drive lifts a standing truck to 1200 rpm, where the curve
    // gives full torque instead of 0.6.
    rpm = std::max(rpm, s.idleRpm + drive * 500.0f);
    rpm_ = std::min(rpm, s.redlineRpm);
}

float TruckEngine::Torque(const EngineSettings& s) const {
    const float torque = s.maxTorque * TorqueCurve(s, rpm_);
    const float omega = rpm_ * 2.0f * kPi / 60.0f;
    // At the default redline, about 241 rad/s, power allows some 913 Nm where the curve gives 975;
    // the floor of 1 avoids dividing by zero before the first Run.
    return std::min(torque, s.maxPower / std::max(omega, 1.0f));
}

float TruckEngine::Governor(float topSpeed, float speed) { return std::clamp(topSpeed - std::abs(speed), 0.0f, 1.0f); }

float TruckEngine::Normalised(const EngineSettings& s) const {
    return std::clamp((rpm_ - s.idleRpm) / std::max(s.redlineRpm - s.idleRpm, 1.0f), 0.0f, 1.0f);
}

}  // namespace hh
