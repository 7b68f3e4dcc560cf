#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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
    EXPECT_GE(c.Speed(), -c.tuning.engine.reverseTopSpeed - 0.2f);  // governed
    const float x = truck.Position().x;
    Drive(5.0f, [&] { c.input.throttle = -1.0f; });
    EXPECT_NEAR(truck.Position().x, x, 0.05f);  // straight back

    // Letting go rolls to a stop and the parking lock takes over.
    Drive(12.0f, [&] { c.input.throttle = 0.0f; });
    EXPECT_TRUE(c.IsParked());
    EXPECT_NEAR(c.Speed(), 0.0f, 0.05f);
}

// Full steer held at a steady speed, then let go: how far the road wheels turn, how
// fast they get there and how fast they come back. Quick and full at walking pace,
// gentle from 30 km/h on, never slower back to straight than away from it.
TEST_F(Driving, SteeringRateAndFullLockFallWithSpeedAndTheWheelReturnsAsFastAsItLeaves) {
    struct Row {
        float kmh;
        float minLock, maxLock;  // degrees
        float minRate, maxRate;  // degrees per second away from straight
    };
    const Row rows[] = {
        {5.0f, 30.0f, 33.5f, 70.0f, 120.0f},
        {12.0f, 25.0f, 33.5f, 35.0f, 90.0f},
        {20.0f, 20.0f, 33.5f, 25.0f, 60.0f},
        {30.0f, 10.0f, 18.0f, 10.0f, 22.0f},
        {45.0f, 5.0f, 9.0f, 5.0f, 11.0f},
        {60.0f, 3.0f, 5.5f, 3.0f, 7.0f},
    };
    GameObject& truck = Truck(3);
    auto& c = Controller(truck);
    float lastLock = 1e9f, lastRate = 1e9f;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(int(r.kmh)) + " km/h");
        auto cruise = [&] { c.input.throttle = std::clamp((r.kmh - c.SpeedKmh()) * 0.3f, 0.0f, 1.0f); };
        // Up to speed along the line x = 0, the wheel held by a line keeper.
        for (int i = 0; i < int(60.0 / Step()); ++i) {
            if (i > 10 && std::abs(c.SpeedKmh() - r.kmh) < 0.5f && std::abs(c.SteerAngle()) < 0.002f &&
                std::abs(truck.Position().x) < 0.5f && std::abs(Yaw(truck)) < 0.01f)
                break;
            cruise();
            c.input.steer = std::clamp(-0.05f * truck.Position().x - 1.0f * std::sin(Yaw(truck)), -0.3f, 0.3f);
            StepFrames(1);
        }
        ASSERT_NEAR(c.SpeedKmh(), r.kmh, 1.0f);
        // Full steer, then let go; the times between 10 % and 90 % of the lock reached.
        std::vector<float> angle;
        for (int i = 0; i < int(3.0 / Step()); ++i) {
            cruise();
            c.input.steer = i < int(1.5 / Step()) ? 1.0f : 0.0f;
            StepFrames(1);
            angle.push_back(glm::degrees(c.SteerAngle()));
        }
        const float lock = *std::max_element(angle.begin(), angle.end());
        auto firstAt = [&](size_t from, auto&& pred) {
            for (size_t i = from; i < angle.size(); ++i)
                if (pred(angle[i])) return float(i);
            return float(angle.size());
        };
        const float up10 = firstAt(0, [&](float a) { return a >= 0.1f * lock; });
        const float up90 = firstAt(0, [&](float a) { return a >= 0.9f * lock; });
        const size_t letGo = size_t(1.5 / Step());
        const float down90 = firstAt(letGo, [&](float a) { return a <= 0.9f * lock; });
        const float down10 = firstAt(letGo, [&](float a) { return a <= 0.1f * lock; });
        const float rate = 0.8f * lock / std::max((up90 - up10) * float(Step()), 1e-3f);
        const float back = 0.8f * lock / std::max((down10 - down90) * float(Step()), 1e-3f);
        EXPECT_GE(lock, r.minLock);
        EXPECT_LE(lock, r.maxLock);
        EXPECT_GE(rate, r.minRate);
        EXPECT_LE(rate, r.maxRate);
        EXPECT_GE(back, rate * 0.98f) << "slower back to straight than away from it";
        EXPECT_LE(lock, lastLock + 0.5f);
        EXPECT_LE(rate, lastRate * 1.05f);
        EXPECT_LT(angle.back(), 0.05f);  // straight again
        lastLock = lock;
        lastRate = rate;
    }
}

TEST_F(Driving, SteeringSoftensWithSpeedAndCentresItselfWhenLetGo) {
    GameObject& truck = Truck();
    auto& c = Controller(truck);
    Drive(1.5f, [&] {
        c.input.throttle = 0.2f;
        c.input.steer = 1.0f;
    });
    const float lowSpeedLock = c.SteerAngle();
    EXPECT_NEAR(glm::degrees(lowSpeedLock), c.tuning.steering.maxSteerAngle, 0.5f);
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
    // The parking lock is holding the truck at this moment, so it must take over the new place
    // instead of pulling the truck back.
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
    // The dot product is the cosine of half the angle between the rotations, so 0.9999 asks for a
    // turn of more than about 1.6 degrees. The absolute value is needed as q and -q are the same
    // rotation.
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
        c.tuning.suspension.antiRollStiffness = antiRoll;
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
    const float with = leanInTurn(VehicleTuning{}.suspension.antiRollStiffness);
    EXPECT_GT(without, glm::radians(0.15f));  // the turn does lean a truck on springs
    EXPECT_LT(with, 0.7f * without) << glm::degrees(with) << " vs " << glm::degrees(without);
}

}  // namespace
}  // namespace hh::test
