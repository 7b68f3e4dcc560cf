/*
 * Works out how far and how fast the road wheels may turn at a speed, then moves them. SteeringAt
 * keeps no state and answers in degrees; TurnTowards converts its rates to radians and steps
 * angle_ without overshooting the aim.
 */
#include "vehiclekit/steering.h"

#include <algorithm>
#include <cmath>

namespace hh {

namespace {

constexpr float kRadToDeg = 57.2957795f;
constexpr float kDeg = 3.14159265f / 180.0f;

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

SteeringResponse SteeringAt(const SteeringSettings& s, float wheelbase, float speed) {
    const float v = std::abs(speed);
    // At 10 m/s with a 4 m wheelbase, atan(5.5 * 4 / 100) is about 12.4 degrees. Near standstill,
    // 90 avoids dividing by zero and the clamp makes it maxSteerAngle.
    const float lateral = v > 0.5f ? std::atan(s.steerLateralAccel * wheelbase / (v * v)) * kRadToDeg : 90.0f;
    SteeringResponse r;
    r.fullLock = std::clamp(lateral, s.minSteerAngle, s.maxSteerAngle);
    const float k = std::clamp((v - s.steerQuickSpeed) / std::max(s.steerCalmSpeed - s.steerQuickSpeed, 0.1f), 0.0f, 1.0f);
    const float time = s.steerTimeSlow + (s.steerTimeFast - s.steerTimeSlow) * k * k * (3.0f - 2.0f * k);
    r.rate = r.fullLock / std::max(time, 0.05f);
    r.returnRate = r.rate * std::max(s.steerReturnFactor, 1.0f);
    return r;
}

void Steering::TurnTowards(float aim, const SteeringResponse& response, float dt) {
    const bool towardsCentre = std::abs(aim) < std::abs(angle_) || aim * angle_ < 0.0f;
    const float rate = (towardsCentre ? response.returnRate : response.rate) * kDeg * dt;
    angle_ = MoveTowards(angle_, aim, rate);
}

}  // namespace hh
