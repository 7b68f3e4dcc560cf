#pragma once
// A truck's engine: its settings (a torque curve under a power limit, a governed top
// speed) and its running state (how fast it turns).

namespace hh {

struct EngineSettings {
    // Scaled to the game's light rigs: first gear pulls about 3 m/s2 solo.
    float maxPower = 220000.0f;     // W
    float maxTorque = 1300.0f;      // Nm, flat from 1100 to 1600 rpm
    float idleRpm = 700.0f;
    float redlineRpm = 2300.0f;
    float topSpeed = 25.0f;         // m/s (90 km/h), governed
    float reverseTopSpeed = 3.0f;   // m/s (about 11 km/h)
};

class TruckEngine {
public:
    // The engine's speed for this step: the wheels' through `ratio` (the gearbox's,
    // final drive included), held at idle below the clutch's lock-up and revving there
    // with `drive` (0..1), never past the redline.
    void Run(const EngineSettings& s, float wheelRpm, float ratio, float drive);
    // Nm at full pedal and the present speed: the torque curve, capped by the power.
    float Torque(const EngineSettings& s) const;
    // 0..1 of the drive left by the governor, which fades it over the last metre per
    // second below `topSpeed` (m/s); `speed` in m/s, either direction.
    static float Governor(float topSpeed, float speed);

    float Rpm() const { return rpm_; }
    float Normalised(const EngineSettings& s) const;  // 0 at idle .. 1 at the redline

private:
    float rpm_ = 0.0f;
};

}  // namespace hh
