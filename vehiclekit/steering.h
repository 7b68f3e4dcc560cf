#pragma once
// A truck's steering: its settings (lock, how it softens with speed, how quickly the
// road wheels follow, the trailer-backing assist) and its running state (the road
// wheels' angle).

namespace hh {

struct SteeringSettings {
    float maxSteerAngle = 33.0f;        // degrees at walking pace
    // Full lock at speed is limited to what gives this sideways acceleration, so the
    // wheel softens as the truck goes faster (never below minSteerAngle).
    float steerLateralAccel = 5.5f;     // m/s2: a junction turn at 30 km/h, a rig well short of tipping
    float minSteerAngle = 3.0f;         // degrees
    // How long the road wheels take from straight to the full lock of the moment: quick
    // at walking pace, slower from steerCalmSpeed on, where the lock is small anyway, so
    // a tap of a key is a gentle correction. Back to straight goes steerReturnFactor
    // times as fast as away from it.
    float steerTimeSlow = 0.35f;        // s, at steerQuickSpeed and below
    float steerTimeFast = 0.9f;         // s, at steerCalmSpeed and above
    float steerQuickSpeed = 1.5f;       // m/s (walking pace)
    float steerCalmSpeed = 8.3f;        // m/s (30 km/h)
    float steerReturnFactor = 1.4f;
    // Backing a trailer with the assist: the wheel asks for a hitch angle, and the truck
    // is steered to reach and hold it (feed-forward of the steady arc plus this gain on
    // the error), never folding the rig further than reversingAssistFoldLimit.
    float reversingAssistGain = 3.0f;       // extra steer per radian of articulation error
    float reversingAssistMaxAngle = 45.0f;  // degrees of articulation full steer asks for
    float reversingAssistFoldLimit = 60.0f; // degrees
};

// How the wheel answers at one speed (degrees, degrees per second).
struct SteeringResponse {
    float fullLock = 0.0f;    // the most the road wheels turn now
    float rate = 0.0f;        // turning away from straight
    float returnRate = 0.0f;  // turning back towards straight (never slower than rate)
};

// The full lock falls with speed to what gives steerLateralAccel sideways (never below
// minSteerAngle); the time to reach it grows from steerTimeSlow to steerTimeFast.
// `speed` in m/s, either direction; `wheelbase` in m.
SteeringResponse SteeringAt(const SteeringSettings& s, float wheelbase, float speed);

class Steering {
public:
    // Turns the road wheels towards `aim` (radians, + to the right) for `dt` seconds:
    // away from straight at the response's rate, back towards it (or across it) at its
    // return rate.
    void TurnTowards(float aim, const SteeringResponse& response, float dt);
    float Angle() const { return angle_; }  // radians, + to the right

private:
    float angle_ = 0.0f;
};

}  // namespace hh
