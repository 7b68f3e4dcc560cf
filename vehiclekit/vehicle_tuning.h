#pragma once
// The construction data of a truck: everything that makes one model drive differently
// from another. A truck template fills one in; VehicleController builds the vehicle
// from it when it is enabled. Units: metres, kilograms, seconds, newtons, watts.
//
// Suspension stiffness and damping are per kilogram of the chassis (Bullet's raycast
// vehicle convention): bounce frequency about sqrt(wheels x stiffness) rad/s.

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace hh {

struct AxleTuning {
    float z = 0.0f;            // along the truck, from the root origin
    float halfTrack = 1.05f;   // wheel centre from the centre line
    bool steered = false;
    bool driven = false;
    bool handbrake = false;    // locked by the hand brake
    float brakeShare = 1.0f;   // 0..1 of the full grip-limited brake
};

struct VehicleTuning {
    // ---- body ----------------------------------------------------------------------
    float mass = 8000.0f;                       // kg
    glm::vec3 centerOfMass{0.0f, 1.1f, 0.4f};   // in the root's space

    // ---- engine and gearbox --------------------------------------------------------
    // Scaled to the game's light rigs: first gear pulls about 3 m/s2 solo.
    float maxPower = 220000.0f;     // W
    float maxTorque = 1300.0f;      // Nm, flat from 1100 to 1600 rpm
    float idleRpm = 700.0f;
    float redlineRpm = 2300.0f;
    float shiftUpRpm = 2000.0f;
    float shiftDownRpm = 1100.0f;
    std::vector<float> gearRatios{3.4f, 2.4f, 1.75f, 1.3f, 1.0f, 0.8f};
    float reverseRatio = 3.4f;
    float finalDrive = 3.0f;
    float drivelineEfficiency = 0.9f;
    float topSpeed = 25.0f;         // m/s (90 km/h), governed
    float reverseTopSpeed = 3.0f;   // m/s (about 11 km/h)
    float shiftTime = 0.35f;        // s without drive while a gear changes
    float dragArea = 6.0f;          // m2, drag coefficient x frontal area

    // ---- brakes and resistance -----------------------------------------------------
    float brakeGrip = 0.6f;          // full service brake as a fraction of tyre grip
    float rollingResistance = 0.012f;  // fraction of the weight while coasting
    float engineBraking = 0.02f;     // extra fraction of the weight, throttle off in gear
    float parkingSpeed = 0.1f;       // m/s below which the parking lock holds

    // ---- steering ------------------------------------------------------------------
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

    // ---- wheels and suspension -----------------------------------------------------
    std::vector<AxleTuning> axles{
        {2.1f, 1.05f, true, false, false, 0.8f},
        {-1.0f, 1.05f, false, true, true, 1.0f},
        {-2.2f, 1.05f, false, true, true, 1.0f},
    };
    float wheelRadius = 0.5f;
    float connectionHeight = 0.8f;      // suspension top above the root origin
    float suspensionRestLength = 0.35f;
    float suspensionTravel = 0.2f;
    float suspensionStiffness = 25.0f;  // per kg
    float compressionDamping = 1.2f;    // per kg
    float relaxationDamping = 2.0f;     // per kg
    float maxSuspensionForce = 70000.0f;  // N per wheel
    float frictionSlip = 1.2f;          // tyre grip coefficient
    float rollInfluence = 0.15f;        // 0..1 of side forces that roll the body
    float antiRollStiffness = 8.0f;     // per kg, per axle: resists left/right difference
    float hitchedRearStiffness = 1.5f;  // rear axles' stiffness factor with a trailer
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
inline SteeringResponse SteeringAt(const VehicleTuning& t, float wheelbase, float speed) {
    constexpr float kRadToDeg = 57.2957795f;
    const float v = std::abs(speed);
    const float lateral = v > 0.5f ? std::atan(t.steerLateralAccel * wheelbase / (v * v)) * kRadToDeg : 90.0f;
    SteeringResponse r;
    r.fullLock = std::clamp(lateral, t.minSteerAngle, t.maxSteerAngle);
    const float k = std::clamp((v - t.steerQuickSpeed) / std::max(t.steerCalmSpeed - t.steerQuickSpeed, 0.1f), 0.0f, 1.0f);
    const float time = t.steerTimeSlow + (t.steerTimeFast - t.steerTimeSlow) * k * k * (3.0f - 2.0f * k);
    r.rate = r.fullLock / std::max(time, 0.05f);
    r.returnRate = r.rate * std::max(t.steerReturnFactor, 1.0f);
    return r;
}

// The mean position along the truck of the steered axles (`frontZ`) and of the others
// (`rearZ`). False, leaving both untouched, when the truck lacks either kind.
inline bool MeanAxlePositions(const VehicleTuning& t, float& frontZ, float& rearZ) {
    float front = 0.0f, rear = 0.0f;
    int nf = 0, nr = 0;
    for (const AxleTuning& a : t.axles) {
        if (a.steered) {
            front += a.z;
            ++nf;
        } else {
            rear += a.z;
            ++nr;
        }
    }
    if (nf == 0 || nr == 0) return false;
    frontZ = front / float(nf);
    rearZ = rear / float(nr);
    return true;
}

}  // namespace hh
