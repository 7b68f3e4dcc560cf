#pragma once
// "A rig on a test ground": the physics world, a flat or sloped ground, the rig
// templates, and helpers to drive a truck by its driver input and to hitch a trailer
// the way the game's hitch does.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/configurable_joint.h"
#include "game/scenes/rig_models.h"
#include "game/scenes/rig_templates.h"
#include "tests/physics/physics_scene.h"
#include "vehiclekit/trailer_physics.h"
#include "vehiclekit/vehicle_controller.h"
#include "vehiclekit/wheel_collider.h"

namespace hh::test {

class RigScene : public PhysicsScene {
protected:
    RigScene() { RegisterRigTemplates(engine.templates); }

    GameObject& Spawn(const std::string& path, glm::vec3 pos, float yawDeg = 0.0f) {
        const glm::quat q = glm::angleAxis(glm::radians(yawDeg), glm::vec3(0, 1, 0));
        return engine.templates.Instantiate(engine, engine.templates.Load(path), pos, q);
    }
    static VehicleController& Controller(GameObject& truck) { return *truck.GetComponent<VehicleController>(); }
    static ConfigurableJoint& Joint(GameObject& trailer) { return *trailer.GetComponent<ConfigurableJoint>(); }

    // Couples as the game's hitch does: snap the root onto the connector (rotation
    // kept), enable the trailer's physics, parent it to the truck keeping its world
    // pose, clear its frozen axes, connect the joint, switch its wheels on.
    void Hitch(GameObject& truck, GameObject& trailer) {
        trailer.SetPosition(truck.FindChild("Connector")->Position());
        trailer.GetComponent<TrailerPhysics>()->SetEnabled(true);
        trailer.SetParent(&truck, true);
        trailer.GetComponent<RigidBody>()->SetConstraints(RigidBody::None);
        Joint(trailer).SetConnectedBody(truck.GetComponent<RigidBody>());
        for (auto& w : trailer.FindChild("Wheel Colliders")->Children())
            w->GetComponent<WheelCollider>()->SetEnabled(true);
    }

    void Detach(GameObject& trailer) {
        trailer.GetComponent<TrailerPhysics>()->SetEnabled(false);
        Joint(trailer).SetConnectedBody(nullptr);
        for (auto& w : trailer.FindChild("Wheel Colliders")->Children())
            w->GetComponent<WheelCollider>()->SetEnabled(false);
        trailer.SetParent(nullptr, true);
    }

    // A parked trailer placed so that the truck's connector is `offset` metres from its
    // kingpin, yawed by `yawDeg`, dropped from the connector's height onto its legs.
    GameObject& TrailerBehind(GameObject& truck, const std::string& path, glm::vec3 offset = {},
                              float yawDeg = 0.0f) {
        const glm::vec3 c = truck.FindChild("Connector")->Position();
        return Spawn(path, {c.x + offset.x, c.y + 0.03f, c.z + offset.z}, yawDeg);
    }

    // Steps with a driver function called before every physics step.
    template <class Driver>
    void Drive(float seconds, Driver&& driver) {
        for (int i = 0; i < int(seconds / Step() + 0.5); ++i) {
            driver();
            StepFrames(1);
        }
    }

public:
    // Drive(), reachable from helpers outside the fixture.
    template <class Driver>
    void RunFor(float seconds, Driver&& driver) {
        Drive(seconds, std::forward<Driver>(driver));
    }
    // Where the trailer's tail is, across the truck (+ towards the truck's +x).
    static float TrailerTailX(const GameObject& trailer, const GameObject& truck) {
        return truck.InverseTransformPoint(trailer.TransformPoint({0.0f, 0.0f, -kTrailerLength})).x;
    }

protected:
    static float Yaw(const GameObject& go) {
        const glm::vec3 f = go.Forward();
        return std::atan2(f.x, f.z);
    }
};

}  // namespace hh::test
