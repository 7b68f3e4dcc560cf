#pragma once
// A drivable truck on Bullet's raycast vehicle: three axles (front steered), an engine
// with a torque curve, an automatic gearbox with reverse, service and hand brakes,
// speed-sensitive self-centring steering, rolling resistance, anti-roll bars and a
// parking lock that keeps a stopped truck (and its trailer) from creeping.
//
// Whoever drives sets `input` every frame. A trailer hitched through a ConfigurableJoint
// connected to this truck's body is found by the controller: its rear axles stiffen
// and, while reversing, the assist steers against the articulation angle.
//
// Lives on the truck's root next to its RigidBody; builds the vehicle from `tuning`
// when enabled. Each part of the tuning has a running twin (the engine's speed, the
// gear, the road wheels' angle, the springs, the parking lock) that the step drives.

#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "vehiclekit/driver_input.h"
#include "vehiclekit/vehicle_tuning.h"

namespace hh {

class RigidBody;
class TrailerPhysics;

class VehicleController : public Component {
public:
    VehicleTuning tuning;
    DriverInput input;
    bool acceptsPlayerInput = false;  // decided by the game's onEnabled hook
    // Backing with a trailer: the wheel asks for the hitch angle (straight when centred)
    // and the truck steers to reach and hold it, never folding the rig.
    bool reversingAssist = true;
    // A lower reverse speed for now (m/s; the tuning's own when higher): backing onto a
    // trailer goes at a crawl.
    float reverseSpeedCap = 1e9f;
    // A point to back onto (a kingpin), set every frame by whoever wants it and cleared
    // when not: reversing without a trailer and with the driver's hands off the wheel,
    // the truck steers its rear axle towards it. The driver's own steering always wins.
    bool reverseTargetSet = false;
    glm::vec3 reverseTarget{0.0f};
    // Visual wheels in the order of the wheels (per axle: left, right). Each is spun,
    // steered and lifted in its parent's space; missing entries are skipped.
    std::vector<Handle<GameObject>> wheelVisuals;

    // ---- read-outs -------------------------------------------------------------------
    float Speed() const { return speed_; }        // m/s along the truck, + forwards
    float SpeedKmh() const { return speed_ * 3.6f; }
    int Gear() const;                              // -1 reverse, 0 neutral, 1.. forward
    float EngineRpm() const;                       // 0 at idle .. 1 at the redline
    float SteerAngle() const;                      // radians, + to the right
    bool IsParked() const;                         // the parking lock holds
    bool IsBraking() const;
    // The trailer hitched to this truck (a joint connected to its body), or null.
    TrailerPhysics* Trailer() const;
    // Trailer yaw relative to the truck, radians (+ nose towards the truck's +x).
    float Articulation() const;
    int WheelCount() const;
    // Wheel centre pose in the root's space (steer and spin included).
    glm::mat4 WheelLocalMatrix(int index) const;
    RigidBody* Body() const;

    VehicleController();
    ~VehicleController() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    struct Impl;

private:
    friend struct Impl;
    std::unique_ptr<Impl> impl_;
    float speed_ = 0.0f;
};

}  // namespace hh
