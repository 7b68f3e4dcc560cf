#include <gtest/gtest.h>

#include "tests/physics_quality/rig_scene.h"
#include "vehiclekit/vehicle_kit_hooks.h"

namespace hh::test {
namespace {

class Driving : public RigScene {
protected:
    GameObject& Truck(int n = 1) {
        Ground(2000.0f);
        GameObject& t = Spawn(TruckTemplatePaths()[n - 1], {0.0f, 0.0f, 0.0f});
        StepSeconds(0.5);
        return t;
    }
};

TEST_F(Driving, TheGameDecidesPlayerControlEachTimeAControllerIsEnabled) {
    int calls = 0;
    VehicleKitHooks::Of(engine).onEnabled = [&](VehicleController& c) {
        ++calls;
        c.acceptsPlayerInput = true;
    };
    GameObject& truck = Truck();
    auto& c = Controller(truck);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(c.acceptsPlayerInput);
    truck.SetActive(false);
    c.acceptsPlayerInput = false;
    truck.SetActive(true);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(c.acceptsPlayerInput);
}

TEST_F(Driving, TheAutomaticGearboxGoesForwardBrakesOnADirectionChangeThenReversesSlowly) {
    GameObject& truck = Truck();
    auto& c = Controller(truck);
    EXPECT_TRUE(c.IsParked());
    Drive(8.0f, [&] { c.input.throttle = 1.0f; });
    EXPECT_GT(c.Speed(), 10.0f);
    EXPECT_GE(c.Gear(), 2);  // shifted up on the way
    EXPECT_GT(c.EngineRpm(), 0.2f);
    EXPECT_LE(c.EngineRpm(), 1.0f);

    // Reverse asked at speed: it brakes first, still in a forward gear.
    Drive(1.0f, [&] { c.input.throttle = -1.0f; });
    EXPECT_GT(c.Speed(), 1.0f);
    EXPECT_GT(c.Gear(), 0);
    EXPECT_TRUE(c.IsBraking());
    Drive(12.0f, [&] { c.input.throttle = -1.0f; });
    EXPECT_EQ(c.Gear(), -1);
    EXPECT_LT(c.Speed(), -1.0f);
    EXPECT_GE(c.Speed(), -c.tuning.reverseTopSpeed - 0.2f);  // governed
    const float x = truck.Position().x;
    Drive(5.0f, [&] { c.input.throttle = -1.0f; });
    EXPECT_NEAR(truck.Position().x, x, 0.05f);  // straight back

    // Letting go rolls to a stop and the parking lock takes over.
    Drive(12.0f, [&] { c.input.throttle = 0.0f; });
    EXPECT_TRUE(c.IsParked());
    EXPECT_NEAR(c.Speed(), 0.0f, 0.05f);
}

TEST_F(Driving, SteeringSoftensWithSpeedAndCentresItselfWhenLetGo) {
    GameObject& truck = Truck();
    auto& c = Controller(truck);
    Drive(1.5f, [&] {
        c.input.throttle = 0.2f;
        c.input.steer = 1.0f;
    });
    const float lowSpeedLock = c.SteerAngle();
    EXPECT_NEAR(glm::degrees(lowSpeedLock), c.tuning.maxSteerAngle, 0.5f);
    Drive(1.0f, [&] {
        c.input.steer = 0.0f;
        c.input.throttle = 0.2f;
    });
    EXPECT_NEAR(c.SteerAngle(), 0.0f, 1e-4f);

    Drive(15.0f, [&] {
        c.input.throttle = c.SpeedKmh() < 60.0f ? 1.0f : 0.0f;
        c.input.steer = std::clamp(-0.2f * truck.Position().x - 1.5f * std::sin(Yaw(truck)), -1.0f, 1.0f);
    });
    ASSERT_GT(c.SpeedKmh(), 55.0f);
    Drive(1.5f, [&] { c.input.steer = -1.0f; });
    EXPECT_LT(c.SteerAngle(), 0.0f);  // left is -
    EXPECT_LT(std::abs(c.SteerAngle()), 0.4f * lowSpeedLock);
    EXPECT_GT(truck.Up().y, 0.98f);  // full lock at speed does not roll it over
}

TEST_F(Driving, GameCodeMovingAParkedTruckPlacesItThereForGood) {
    GameObject& truck = Truck();
    auto& c = Controller(truck);
    Drive(1.0f, [&] { c.input.brake = 1.0f; });
    ASSERT_TRUE(c.IsParked());
    truck.SetPosition({40.0f, 0.0f, 25.0f});  // the next mission's spawn point
    Drive(2.0f, [&] { c.input.brake = 1.0f; });
    EXPECT_NEAR(truck.Position().x, 40.0f, 0.02f);
    EXPECT_NEAR(truck.Position().z, 25.0f, 0.02f);
}

}  // namespace
}  // namespace hh::test

namespace hh::test {
namespace {

TEST_F(Driving, TheModelsWheelsSitOnTheGroundAndTurnWithTheRoad) {
    GameObject& truck = Truck(3);
    auto& c = Controller(truck);
    ASSERT_FALSE(c.wheelVisuals.empty());
    GameObject* front = c.wheelVisuals[0].get();
    ASSERT_NE(front, nullptr);
    StepSeconds(1.0);
    // Resting on its springs, the wheel's centre is its radius above the road.
    EXPECT_NEAR(front->Position().y, kRigWheelRadius, 0.03f);
    const glm::quat still = front->localRotation;
    Drive(1.0f, [&] { c.input.throttle = 0.5f; });
    EXPECT_LT(std::abs(glm::dot(front->localRotation, still)), 0.9999f);
    EXPECT_NEAR(front->Position().y, kRigWheelRadius, 0.05f);
}

}  // namespace
}  // namespace hh::test

namespace hh::test {
namespace {

TEST_F(Driving, AntiRollBarsLeanTheTruckLessInASteadyTurn) {
    auto leanInTurn = [&](float antiRoll) {
        GameObject& truck = Truck(5);
        auto& c = Controller(truck);
        c.tuning.antiRollStiffness = antiRoll;
        c.SetEnabled(false);  // rebuilt from the tuning when enabled
        c.SetEnabled(true);
        float lean = 0.0f;
        Drive(20.0f, [&] {
            c.input.throttle = c.SpeedKmh() < 35.0f ? 0.6f : 0.0f;
            c.input.steer = 1.0f;
            lean = std::asin(truck.Right().y);  // roll: how far the right side dips or rises
        });
        for (auto& r : scene().Roots()) engine.Destroy(*r);
        StepFrames(1);
        return std::abs(lean);
    };
    const float without = leanInTurn(0.0f);
    const float with = leanInTurn(VehicleTuning{}.antiRollStiffness);
    EXPECT_GT(without, glm::radians(0.15f));  // the turn does lean a truck on springs
    EXPECT_LT(with, 0.7f * without) << glm::degrees(with) << " vs " << glm::degrees(without);
}

}  // namespace
}  // namespace hh::test
