// The town's AI traffic through real physics, headless: cars at lights, behind each
// other and behind the truck; people on crossings; spawning around the truck.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/autopilot/autopilot_session.h"
#include "game/scenes/traffic_layout.h"
#include "game/world/traffic_car.h"
#include "game/world/traffic_lanes.h"
#include "game/world/traffic_light_system.h"
#include "game/world/traffic_pedestrian.h"
#include "game/world/traffic_signal.h"
#include "game/world/traffic_spawner.h"
#include "tests/physics/physics_scene.h"

namespace hh::test {
namespace {

using traffic::TownLanes;

glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

// Whether two upright boxes seen from above overlap (separating axes).
bool Overlap(const GameObject& a, glm::vec2 halfA, const GameObject& b, glm::vec2 halfB) {
    const glm::vec2 ca = Flat(a.Position()), cb = Flat(b.Position());
    const glm::vec2 az = glm::normalize(Flat(a.Forward())), bz = glm::normalize(Flat(b.Forward()));
    const glm::vec2 axes[4] = {az, {az.y, -az.x}, bz, {bz.y, -bz.x}};
    for (const glm::vec2& n : axes) {
        auto reach = [&](glm::vec2 z, glm::vec2 h) {
            return std::abs(glm::dot(n, z)) * h.y + std::abs(glm::dot(n, glm::vec2(z.y, -z.x))) * h.x;
        };
        if (std::abs(glm::dot(cb - ca, n)) > reach(az, halfA) + reach(bz, halfB)) return false;
    }
    return true;
}

glm::vec2 Half(const TrafficCar& c) { return {0.5f * c.width, 0.5f * c.length}; }

// A small town piece: the lanes and a spawner that places nothing by itself, the AI
// lights of the centre junction, the physics world.
class TrafficScene : public PhysicsScene {
protected:
    static constexpr int kCentre = 12;  // node (2, 2) at (0, 0)

    void SetUp() override {
        RegisterTrafficTemplates(engine.templates);
        Ground(400.0f);
        GameObject& sig = scene().CreateObject("Signal");
        signal = &sig.AddComponent<TrafficSignal>([](TrafficSignal& s) { s.junction = kCentre; });
        GameObject& sp = scene().CreateObject("TrafficSpawner");
        AddTrafficSpawner(sp);
        spawner = sp.GetComponent<TrafficSpawner>();
        spawner->carCount = 0;
        spawner->pedestrianCount = 0;
        StepFrames(1);
    }
    // The lane into the centre from node `from`, and a car whose front is `before`
    // metres short of that lane's stop line, going straight on.
    TrafficCar& CarBefore(int from, float before) {
        const int lane = TownLanes().LaneBetween(from, kCentre);
        const auto& seg = TownLanes().segments[size_t(lane)];
        TrafficCar* car = spawner->SpawnCar(lane, seg.length - traffic::kStopLine - before - 2.1f);
        EXPECT_NE(car, nullptr);
        for (int t : seg.next)
            if (TownLanes().segments[size_t(t)].turn == traffic::Segment::Turn::Straight) spawner->ChooseTurn(*car, t);
        return *car;
    }
    // A heavy body tagged "Truck", 7 m long, standing at `at` on the ground.
    GameObject& Truck(const glm::vec2& at, const glm::quat& rotation) {
        GameObject& truck = scene().CreateObject("Truck");
        truck.tag = "Truck";
        truck.localPosition = {at.x, 0.0f, at.y};
        truck.localRotation = rotation;
        truck.AddComponent<RigidBody>([](RigidBody& rb) { rb.mass = 8000.0f; });
        truck.AddComponent<BoxCollider>([](BoxCollider& b) {
            b.size = {2.5f, 3.0f, 7.0f};
            b.center = {0.0f, 1.5f, 0.0f};
        });
        return truck;
    }
    float FrontToLine(const TrafficCar& car) const {
        const auto& seg = TownLanes().segments[size_t(car.Segment())];
        return seg.length - traffic::kStopLine - car.Along() - 0.5f * car.length;
    }

    TrafficSignal* signal = nullptr;
    TrafficSpawner* spawner = nullptr;
};

TEST_F(TrafficScene, ACarStopsAtRedAndGoesAtGreen) {
    // From the west: the east-west road is red for the first 12 s.
    TrafficCar& car = CarBefore(11, 40.0f);
    StepSeconds(9.0);
    EXPECT_EQ(car.Speed(), 0.0f);
    EXPECT_GE(FrontToLine(car), -0.05f);
    EXPECT_LT(FrontToLine(car), 1.5f);
    StepSeconds(2.5);  // still red (north-south amber)
    EXPECT_EQ(car.Speed(), 0.0f);
    StepSeconds(1.0);  // green since 12 s
    EXPECT_EQ(car.Junction(), kCentre);
    EXPECT_GT(car.Speed(), 0.5f);
    StepSeconds(6.0);
    EXPECT_EQ(TownLanes().segments[size_t(car.Segment())].fromNode, kCentre);  // across and away
    EXPECT_GT(car.Speed(), 5.0f);
}

// Lamps that stand still on a broken layout show no lights: the cars of that junction
// give way to each other as at a junction without lights, not by a plan nobody sees.
TEST_F(TrafficScene, WhereTheLampsStandStillCarsGiveWayInsteadOfFollowingUnseenLights) {
    GameObject& lampsObj = scene().CreateObject("Lamps");
    TrafficLightSystem& lamps = lampsObj.AddComponent<TrafficLightSystem>([&](TrafficLightSystem& t) {
        for (int k = 0; k < 3; ++k) t.trafficLights.emplace_back(&lampsObj.CreateChild("Phase" + std::to_string(k)));
    });
    signal->lamps = Handle<TrafficLightSystem>(lamps);
    StepFrames(1);
    ASSERT_TRUE(lamps.Stopped());

    // From the west (red by the plan for the first 12 s) and from the north (green), both
    // straight on: their ways cross, and they take the junction one after the other.
    TrafficCar& west = CarBefore(11, 40.0f);
    TrafficCar& north = CarBefore(7, 40.0f);
    double westIn = -1.0, northIn = -1.0;
    auto across = [](const TrafficCar& c) { return TownLanes().segments[size_t(c.Segment())].fromNode == kCentre; };
    for (int i = 0; i < 30 * 60 && !(across(west) && across(north)); ++i) {
        StepFrames(1);
        ASSERT_FALSE(Overlap(west.gameObject(), Half(west), north.gameObject(), Half(north))) << "frame " << i;
        ASSERT_FALSE(west.Junction() == kCentre && north.Junction() == kCentre) << "both let in, frame " << i;
        if (westIn < 0.0 && west.Junction() == kCentre) westIn = engine.clock.time;
        if (northIn < 0.0 && north.Junction() == kCentre) northIn = engine.clock.time;
    }
    ASSERT_GT(westIn, 0.0);
    EXPECT_LT(westIn, 10.0) << "the car from the west waited for a red nobody sees";
    EXPECT_GT(northIn, westIn) << "the car from the north gave way";
    EXPECT_TRUE(across(west));
    EXPECT_TRUE(across(north));
    EXPECT_GT(signal->Phase(), 0) << "the cars' own plan cycles on";
    EXPECT_EQ(spawner->SignalAt(kCentre), nullptr);
}

TEST_F(TrafficScene, ACarKeepsItsGapBehindAStoppedCar) {
    TrafficCar& first = CarBefore(11, 1.0f);
    TrafficCar& second = CarBefore(11, 45.0f);
    float closest = 1e9f;
    for (int i = 0; i < 12 * 120; ++i) {
        StepFrames(1);
        const float gap = second.Along() > 0 ? (first.Along() - second.Along()) - 0.5f * (first.length + second.length)
                                             : 0.0f;
        closest = std::min(closest, gap);
    }
    EXPECT_EQ(second.Speed(), 0.0f);
    EXPECT_GT(closest, 1.5f);
    EXPECT_LT(closest, 3.5f);  // and it closed up, a queue rather than a gap of its own
}

TEST_F(TrafficScene, ACarStopsForTheTruckAcrossItsLaneAndBumpedWaitsTillItIsClear) {
    // A heavy body tagged "Truck" standing across the lane from the south, 30 m ahead.
    TrafficCar& car = CarBefore(7, 60.0f);
    const auto& lane = TownLanes().segments[size_t(car.Segment())];
    const glm::vec2 at = lane.At(car.Along() + 30.0f);
    GameObject& truck = Truck(at, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    StepSeconds(8.0);
    EXPECT_EQ(car.Speed(), 0.0f);
    EXPECT_TRUE(car.YieldingToTruck());
    EXPECT_FALSE(Overlap(car.gameObject(), Half(car) + 0.3f, truck, {1.25f, 3.5f}));
    // The truck pulls away: the car drives on.
    truck.SetPosition({at.x + 40.0f, 0.0f, at.y});
    StepSeconds(3.0);
    EXPECT_GT(car.Speed(), 2.0f);

    // The truck backs into the car from behind: its way ahead is free, so it drives on
    // rather than boxing the rig in.
    const glm::vec2 behind = Flat(car.gameObject().Position()) - lane.Direction(0.0f) * 3.5f;
    truck.SetPositionAndRotation({behind.x, 0.0f, behind.y}, car.gameObject().Rotation());
    truck.GetComponent<BoxCollider>()->size = {2.5f, 3.0f, 3.0f};
    truck.GetComponent<BoxCollider>()->Rebuild();
    StepSeconds(0.5);
    EXPECT_FALSE(car.Bumped());
    EXPECT_GT(car.Speed(), 0.5f);

    // Touched at its front bumper, it stands (backing off as the rig presses on it)
    // until the truck has gone.
    StepSeconds(1.0);
    const glm::vec2 ahead = Flat(car.gameObject().Position()) + lane.Direction(0.0f) * 3.5f;
    truck.SetPositionAndRotation({ahead.x, 0.0f, ahead.y}, car.gameObject().Rotation());
    StepSeconds(0.5);
    EXPECT_TRUE(car.Bumped());
    EXPECT_EQ(car.Speed(), 0.0f);
    // The rig backs on into it at 1 m/s: the car gives way along its lane.
    const float pressedAt = car.Along();
    const glm::vec2 back = -lane.Direction(0.0f);
    for (int i = 1; i <= 240; ++i) {
        const glm::vec2 p = Flat(car.gameObject().Position()) + lane.Direction(0.0f) * 3.45f + back * (1.0f / 120.0f);
        truck.SetPosition({p.x, 0.0f, p.y});
        StepFrames(1);
    }
    EXPECT_LT(car.Along(), pressedAt - 1.0f);
    EXPECT_TRUE(car.Bumped());
    truck.SetPosition({ahead.x + 60.0f, 0.0f, ahead.y});
    StepSeconds(3.0);
    EXPECT_FALSE(car.Bumped());
    EXPECT_GT(car.Speed(), 1.0f);
}

// A truck that has to use the other side of the road to get past a trailer meets the
// cars waiting there head-on: pressed by it, the whole queue backs off together, never
// into each other, instead of the first car standing as a wall.
TEST_F(TrafficScene, AQueuePressedHeadOnByTheRigBacksOffAsOne) {
    const int lane = TownLanes().LaneBetween(7, kCentre);
    const auto& seg = TownLanes().segments[size_t(lane)];
    std::vector<TrafficCar*> queue;
    for (float along : {70.0f, 63.0f, 56.0f}) {
        TrafficCar* car = spawner->SpawnCar(lane, along);
        ASSERT_NE(car, nullptr);
        car->cruiseSpeed = 0.0f;  // standing, as behind a rig
        queue.push_back(car);
    }
    TrafficCar& first = *queue.front();
    StepSeconds(0.5);
    const float firstAt = first.Along(), lastAt = queue.back()->Along();
    const glm::vec2 dir = seg.Direction(first.Along());
    GameObject& truck = Truck(Flat(first.gameObject().Position()) + dir * 5.6f,
                              glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)) * first.gameObject().Rotation());
    // The rig drives into the first car's front at 1 m/s for six seconds.
    for (int i = 0; i < 6 * 120; ++i) {
        const glm::vec2 p = Flat(first.gameObject().Position()) + dir * 5.55f - dir * (1.0f / 120.0f);
        truck.SetPosition({p.x, 0.0f, p.y});
        StepFrames(1);
        for (size_t a = 0; a + 1 < queue.size(); ++a)
            ASSERT_FALSE(Overlap(queue[a]->gameObject(), Half(*queue[a]), queue[a + 1]->gameObject(), Half(*queue[a + 1])))
                << "frame " << i;
    }
    // Far more than the first car's own gap to the next allowed.
    EXPECT_LT(first.Along(), firstAt - 4.0f);
    EXPECT_LT(queue.back()->Along(), lastAt - 2.0f);
}

TEST_F(TrafficScene, ACarStopsWellShortOfTheRigThenPassesItOnTheOtherSide) {
    TrafficCar& car = CarBefore(7, 60.0f);
    const auto& lane = TownLanes().segments[size_t(car.Segment())];
    const glm::vec2 at = lane.At(car.Along() + 30.0f);
    GameObject& truck = Truck(at, car.gameObject().Rotation());
    StepSeconds(6.0);
    EXPECT_EQ(car.Speed(), 0.0f);
    const float gap = glm::length(Flat(car.gameObject().Position()) - at) - 0.5f * car.length - 3.5f;
    EXPECT_GT(gap, 4.5f);
    EXPECT_LT(gap, 8.0f);
    EXPECT_FALSE(car.Passing());  // it waits a moment first

    // Then it goes by on the other side of the road, never through the rig, and is back
    // in its lane beyond it.
    bool wentOver = false;
    for (int i = 0; i < 15 * 120; ++i) {
        StepFrames(1);
        wentOver = wentOver || car.Shift() > 4.0f;
        ASSERT_FALSE(Overlap(car.gameObject(), Half(car), truck, {1.25f, 3.5f})) << "frame " << i;
    }
    EXPECT_TRUE(wentOver);
    EXPECT_FALSE(car.Passing());
    EXPECT_EQ(car.Shift(), 0.0f);
    EXPECT_GT(glm::dot(Flat(car.gameObject().Position()) - at, lane.Direction(0.0f)), 8.0f);
}

TEST_F(TrafficScene, ACarDoesNotPassTheRigIntoOncomingTraffic) {
    TrafficCar& car = CarBefore(7, 60.0f);
    const auto& lane = TownLanes().segments[size_t(car.Segment())];
    const glm::vec2 at = lane.At(car.Along() + 30.0f);
    Truck(at, car.gameObject().Rotation());
    // A car standing on the other side, just beyond the rig, facing the other way.
    const int back = TownLanes().LaneBetween(kCentre, 7);
    TrafficCar* oncoming = spawner->SpawnCar(back, 30.0f);
    ASSERT_NE(oncoming, nullptr);
    oncoming->cruiseSpeed = 0.0f;
    StepSeconds(12.0);
    EXPECT_FALSE(car.Passing());
    EXPECT_EQ(car.Shift(), 0.0f);
}

// However the rig holds a car up (standing ahead with a trailer hitched, across the whole
// road, in the junction the car waits at, or having come right up to its bumper), the car
// never stands against it, and after ten seconds of waiting it goes round the rig or turns
// round and drives off the other way. Two cars queued behind a road-wide rig both go.
struct HeldUp {
    const char* name;
    enum Where { InLane, AcrossTheRoad, InTheJunction } where;
    bool towing;      // a trailer hitched: it does not pass at once
    bool cabComesUp;  // once the car stands, the rig comes to within a metre of it
    bool queue;       // a second car close behind the first
    bool mustTurn;    // no way past: it can only turn round
};

void PrintTo(const HeldUp& c, std::ostream* os) { *os << c.name; }

class HeldUpByTheRig : public TrafficScene, public ::testing::WithParamInterface<HeldUp> {};

TEST_P(HeldUpByTheRig, TheCarGoesRoundOrTurnsAwayWithinTenSecondsOfWaitingAndNeverStandsAgainstIt) {
    const HeldUp& c = GetParam();
    const int lane = TownLanes().LaneBetween(7, kCentre);
    const auto& seg = TownLanes().segments[size_t(lane)];
    const glm::vec2 dir = seg.Direction(0.0f);
    const int perSecond = int(1.0 / Step() + 0.5);
    TrafficCar& car = CarBefore(7, c.where == HeldUp::InTheJunction ? 20.0f : 60.0f);
    TrafficCar* second = c.queue ? spawner->SpawnCar(lane, car.Along() - 8.0f) : nullptr;
    const glm::vec2 at = c.where == HeldUp::InTheJunction ? glm::vec2(0.0f) : seg.At(car.Along() + 30.0f);
    const bool across = c.where != HeldUp::InLane;
    GameObject& truck = Truck(
        at, glm::angleAxis(glm::radians(across ? 90.0f : 180.0f), glm::vec3(0, 1, 0)) * car.gameObject().Rotation());
    glm::vec2 half{1.25f, 3.5f};
    if (c.where == HeldUp::AcrossTheRoad) {
        half.y = 10.0f;
        truck.GetComponent<BoxCollider>()->size.z = 20.0f;
        truck.GetComponent<BoxCollider>()->Rebuild();
    }
    if (c.towing) truck.CreateChild("Trailer").tag = "Trailer";

    // Up to the rig and stopped.
    for (int i = 0; i < 15 * perSecond && car.HeldFor() <= 0.0f; ++i) StepFrames(1);
    ASSERT_GT(car.HeldFor(), 0.0f);
    if (c.cabComesUp) {
        const glm::vec2 p = Flat(car.gameObject().Position()) + dir * (0.5f * car.length + 1.0f + half.y);
        truck.SetPosition({p.x, 0.0f, p.y});
    }
    std::vector<TrafficCar*> held = {&car};
    if (second) held.push_back(second);
    std::vector<float> againstFor(held.size(), 0.0f);
    bool passedEarly = false, turned = false;
    std::vector<bool> turnedRound(held.size(), false);
    for (int i = 0; i < 24 * perSecond; ++i) {
        StepFrames(1);
        for (size_t k = 0; k < held.size(); ++k) {
            const TrafficCar& h = *held[k];
            ASSERT_FALSE(Overlap(h.gameObject(), Half(h), truck, half)) << "car " << k << " frame " << i;
            const bool against = h.Speed() < 0.1f && Overlap(h.gameObject(), Half(h) + 1.0f, truck, half);
            againstFor[k] = against ? againstFor[k] + float(Step()) : 0.0f;
            ASSERT_LT(againstFor[k], 1.0f) << "car " << k << " stands against the rig, frame " << i;
            turnedRound[k] = turnedRound[k] || h.TurningRound();
        }
        if (c.towing && i < 8 * perSecond) passedEarly = passedEarly || car.Passing() || car.TurningRound();
        turned = turned || car.TurningRound();
    }
    EXPECT_FALSE(passedEarly) << "a towing rig is waited for a while first";
    EXPECT_TRUE(turned || !c.mustTurn) << "no way past, yet it never turned round";
    for (size_t k = 0; k < held.size(); ++k) {
        SCOPED_TRACE(k);
        const TrafficCar& h = *held[k];
        const glm::vec2 p = Flat(h.gameObject().Position());
        const bool beyond = glm::dot(p - at, dir) > half.y + 4.0f;
        const bool wentBack = turnedRound[k] && glm::dot(p - at, dir) < 0.0f;
        EXPECT_TRUE(beyond || wentBack) << "still waits, held " << h.HeldFor() << " s; " << glm::dot(p - at, dir)
                                           << " m along, passing " << h.Passing() << ", shift " << h.Shift();
        EXPECT_GT(h.Speed(), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    TrafficScene, HeldUpByTheRig,
    ::testing::Values(HeldUp{"TowingRigStandingInTheLane", HeldUp::InLane, true, false, false, false},
                      HeldUp{"TowingRigThatCameUpAgainstTheCar", HeldUp::InLane, true, true, false, false},
                      HeldUp{"RigAcrossTheWholeRoadWithAQueue", HeldUp::AcrossTheRoad, false, false, true, true},
                      HeldUp{"RigStandingInTheJunctionAhead", HeldUp::InTheJunction, false, false, false, true}),
    [](const ::testing::TestParamInfo<HeldUp>& info) { return std::string(info.param.name); });

TEST_F(TrafficScene, SpawningKeepsTheCountBoundedWhileTheTruckCrossesTheTown) {
    spawner->carCount = 30;
    spawner->pedestrianCount = 40;
    GameObject& carrier = spawner->gameObject();
    const float reach = spawner->radius + spawner->removeMargin;
    int fewest = 1000;
    // Across the town corner to corner at 15 m/s and back along the edge.
    const glm::vec2 route[] = {{-240, -240}, {240, 240}, {240, -240}};
    for (int leg = 0; leg < 2; ++leg) {
        const glm::vec2 a = route[leg], b = route[leg + 1];
        const int frames = int(glm::length(b - a) / 15.0f * 60.0f);
        for (int i = 0; i <= frames; ++i) {
            const glm::vec2 p = glm::mix(a, b, float(i) / float(frames));
            carrier.SetPosition({p.x, 0.0f, p.y});
            engine.Step(1.0 / 60.0);
            ASSERT_LE(spawner->CarsAlive(), 30);
            ASSERT_LE(spawner->PedestriansAlive(), 40);
            for (TrafficCar* c : spawner->Cars())
                ASSERT_LT(glm::length(Flat(c->gameObject().Position()) - p), reach + 1.0f);
            if (engine.clock.time > 5.0) fewest = std::min(fewest, spawner->CarsAlive());
        }
    }
    EXPECT_GT(fewest, 10);  // the town does not empty behind the truck
    int objects = 0;
    scene().ForEachObject([&](GameObject& go) { objects += go.GetComponent<TrafficCar>() ? 1 : 0; });
    EXPECT_LT(objects, 60);  // cars taken away are reused, not piled up
}

// The whole gameplay scene with the truck parked at its spawn point, the town busy.
TEST(TownTraffic, TenMinutesWithoutTwoCarsOverlappingOrACarThroughAPerson) {
    AutopilotSession session("");
    session.LoadMission(0);
    Engine& engine = session.GetEngine();
    TrafficSpawner* spawner = engine.FindObjectOfType<TrafficSpawner>();
    ASSERT_NE(spawner, nullptr);
    spawner->carCount = 34;  // denser than the game's own
    const double until = engine.clock.time + 600.0;
    int overlaps = 0, throughPeople = 0, crossingsOnRed = 0, checks = 0, crossed = 0;
    std::map<const TrafficPedestrian*, TrafficPedestrian::State> before;
    while (engine.clock.time < until) {
        session.Step();
        const std::vector<TrafficCar*> cars = spawner->Cars();
        for (size_t i = 0; i < cars.size(); ++i)
            for (size_t j = i + 1; j < cars.size(); ++j)
                overlaps += Overlap(cars[i]->gameObject(), Half(*cars[i]), cars[j]->gameObject(), Half(*cars[j]));
        const std::vector<TrafficPedestrian*> people = spawner->Pedestrians();
        for (TrafficPedestrian* p : people) {
            if (p->CurrentState() != TrafficPedestrian::State::Crossing) continue;
            for (TrafficCar* c : cars)
                throughPeople += Overlap(c->gameObject(), Half(*c), p->gameObject(), {0.3f, 0.25f});
        }
        // Someone stepping onto a crossing does it on the walk light.
        for (TrafficPedestrian* p : people) {
            auto was = before.find(p);
            if (was != before.end() && was->second == TrafficPedestrian::State::Waiting &&
                p->CurrentState() == TrafficPedestrian::State::Crossing) {
                const auto& c = TownLanes().crossings[size_t(p->Crossing())];
                crossingsOnRed += spawner->SignalAt(c.junction)->Walk(c.roadAxis) ? 0 : 1;
                ++crossed;
            }
        }
        before.clear();
        for (TrafficPedestrian* p : people) before[p] = p->CurrentState();
        checks += int(cars.size());
    }
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(throughPeople, 0);
    EXPECT_EQ(crossingsOnRed, 0);
    EXPECT_GT(crossed, 10);
    EXPECT_GT(checks, 36000 * 20);  // the cars were there all along
}

TEST(TownLanes, EveryRoadHasALaneEachWayAndEveryLaneTurnsOntoTheOtherRoads) {
    const auto& net = TownLanes();
    for (const city::RoadLink& link : city::RoadLinks()) {
        const int ab = net.LaneBetween(link.a, link.b), ba = net.LaneBetween(link.b, link.a);
        ASSERT_GE(ab, 0);
        ASSERT_GE(ba, 0);
        // Driving on the right: the two lanes lie either side of the centre line.
        const auto& l = net.segments[size_t(ab)];
        const glm::vec2 mid = 0.5f * (city::NodePosition(link.a) + city::NodePosition(link.b));
        const glm::vec2 d = l.Direction(0.0f);
        EXPECT_NEAR(glm::dot(l.At(0.5f * l.length) - mid, glm::vec2(d.y, -d.x)), traffic::kLaneOffset, 1e-3f);
        EXPECT_EQ(int(l.next.size()), net.junctions[size_t(link.b)].legs - 1);  // all but back
        for (int t : l.next) EXPECT_NE(net.segments[size_t(t)].toNode, link.a);
    }
    // Opposite left turns pass each other; a left turn crosses the oncoming straight.
    const auto& j = net.junctions[12];
    auto pos = [&](int from, int to) {
        const int t = net.TurnBetween(net.LaneBetween(from, 12), net.LaneBetween(12, to));
        return size_t(std::find(j.turns.begin(), j.turns.end(), t) - j.turns.begin());
    };
    EXPECT_FALSE(j.conflict[pos(17, 13)][pos(7, 11)]);  // from the north left to the east, from the south left to the west
    EXPECT_TRUE(j.conflict[pos(17, 13)][pos(7, 17)]);   // left from the north across straight from the south
    EXPECT_FALSE(j.conflict[pos(17, 7)][pos(7, 17)]);   // the two straights
    // The nearest lane point keeps to the way one faces.
    const auto p = traffic::NearestLanePoint({1.0f, -60.0f}, {0.0f, 1.0f});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->position.x, traffic::kLaneOffset, 1e-3f);
    EXPECT_GT(p->direction.y, 0.99f);
}

}  // namespace
}  // namespace hh::test
