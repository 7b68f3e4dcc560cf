// Off a kerb at a crawl with the wheel at full lock: every truck of the garage, alone
// and towing the heaviest tanker, drops off the pavement's edge and turns away onto the
// road on its wheels, however it meets the edge. And a car driven into the cab's side
// at town speeds shoves a standing truck but does not tip it over.

#include "rig_scene.h"

#include <algorithm>
#include <string>

#include "engine/physics/rigid_body.h"
#include "game/world/city_map.h"

namespace hh::test {
namespace {

using Kerb = RigScene;
constexpr float kStep = city::kKerbHeight;

TEST_F(Kerb, EveryTruckAtFullLockDropsOffAKerbAtACrawlAndStaysUpright) {
    struct Case {
        const char* what;
        float yaw;    // degrees the truck faces from straight at the edge
        float steer;  // -1 full left .. 1 full right
        float kmh;
    };
    const Case cases[] = {
        {"square on, full right", 0.0f, 1.0f, 8.0f},
        {"square on, full left", 0.0f, -1.0f, 10.0f},
        {"at an angle, turning away from the edge", 35.0f, 1.0f, 9.0f},
        {"at an angle, turning along the edge", -35.0f, 1.0f, 10.0f},
    };
    Ground(400.0f);
    // The pavement: everything with z below 0, one kerb high.
    Box("Pavement", {0.0f, 0.5f * kStep, -60.0f}, {400.0f, kStep, 120.0f}, 0.0f);
    for (int n = 1; n <= 6; ++n)
        for (const bool towing : {false, true})
            for (const Case& c : cases) {
                SCOPED_TRACE("Voltrak" + std::to_string(n) + (towing ? " towing, " : " alone, ") + c.what);
                const glm::vec3 start(0.0f, kStep, -14.0f);
                GameObject& truck = Spawn("RigAssets/Voltrak" + std::to_string(n), start, c.yaw);
                auto& controller = Controller(truck);
                StepSeconds(0.5);
                GameObject* trailer = nullptr;
                if (towing) {
                    trailer = &TrailerBehind(truck, "RigAssets/OilTrailer2", {}, c.yaw);
                    StepSeconds(1.0);
                    Hitch(truck, *trailer);
                }
                // Up to the crawl, straight, then the wheel to full lock once the front
                // axle is off.
                float lowest = 1.0f, trailerLowest = 1.0f, furthest = -100.0f;
                bool locked = false;
                Drive(12.0f, [&] {
                    const float v = controller.SpeedKmh();
                    controller.input.throttle = std::clamp((c.kmh - v) * 0.4f, 0.0f, 1.0f);
                    controller.input.brake = v > c.kmh + 1.5f ? 0.4f : 0.0f;
                    // The front wheels a metre off the edge: the rear ones drop off turning.
                    if (truck.TransformPoint({0.0f, 0.0f, kTruckFrontAxleZ}).z > 1.0f) locked = true;
                    controller.input.steer = locked ? c.steer : 0.0f;
                    lowest = std::min(lowest, truck.Up().y);
                    furthest = std::max(furthest, truck.TransformPoint({0.0f, 0.0f, kTruckRearAxleZ}).z);
                    if (trailer) trailerLowest = std::min(trailerLowest, trailer->Up().y);
                });
                EXPECT_TRUE(locked);
                EXPECT_GT(furthest, 0.5f) << "the rear wheels never came off the pavement";
                EXPECT_GT(lowest, std::cos(glm::radians(12.0f))) << "leaned to " << glm::degrees(std::acos(lowest)) << " degrees";
                EXPECT_GT(trailerLowest, std::cos(glm::radians(12.0f)));
                EXPECT_GT(truck.Up().y, 0.98f);
                engine.Destroy(truck);  // a hitched trailer hangs under it and goes too
                StepFrames(1);
            }
}

// A traffic car is moved by the game, whatever is in its way: driven into the side of a
// standing truck it pushes as hard as it takes. Below town speeds the truck leans and
// slides but comes back onto its wheels; every truck.
TEST_F(Kerb, ACarDrivenIntoAStandingTrucksSideDoesNotTipItOver) {
    Ground(400.0f);
    for (int n = 1; n <= 6; ++n)
        for (const float kmh : {10.0f, 20.0f, 36.0f}) {
            SCOPED_TRACE("Voltrak" + std::to_string(n) + " hit at " + std::to_string(int(kmh)) + " km/h");
            GameObject& truck = Spawn("RigAssets/Voltrak" + std::to_string(n), {0.0f, 0.0f, 0.0f});
            StepSeconds(1.0);
            GameObject& car = scene().CreateObject("Car");
            car.localPosition = {-8.0f, 0.0f, 0.5f};
            car.AddComponent<RigidBody>([](RigidBody& rb) {
                rb.isKinematic = true;
                rb.useGravity = false;
                rb.mass = 1200.0f;
            });
            car.AddComponent<BoxCollider>([](BoxCollider& b) {
                b.size = {4.4f, 1.5f, 1.9f};
                b.center = {0.0f, 0.75f, 0.0f};
            });
            float lowest = 1.0f;
            Drive(3.0f, [&] {
                car.SetPosition(car.Position() + glm::vec3(kmh / 3.6f * float(Step()), 0.0f, 0.0f));
                lowest = std::min(lowest, truck.Up().y);
            });
            engine.Destroy(car);
            StepSeconds(3.0);
            EXPECT_GT(lowest, std::cos(glm::radians(42.0f))) << "leaned to " << glm::degrees(std::acos(lowest)) << " degrees";
            EXPECT_GT(truck.Up().y, 0.98f) << "not back on its wheels";
            engine.Destroy(truck);
            StepFrames(1);
        }
}

}  // namespace
}  // namespace hh::test
