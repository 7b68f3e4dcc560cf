// The large map: the shortest road route on a small road plan, the goal it leads to
// before and after hitching, and opening and closing it in the game's own scene with
// the main camera off while it shows.

#include <gtest/gtest.h>

#include "core/engine_fixture.h"
#include "engine/audio/headless_audio_system.h"
#include "engine/input/headless_input.h"
#include "engine/render/camera.h"
#include "engine/store/progress_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "game/gameplay/game_handler.h"
#include "game/gameplay/parking_point.h"
#include "game/maps/radar_minimap.h"
#include "game/scenes/game_boot.h"
#include "game/scenes/rig_templates.h"
#include "game/state/game_manager.h"
#include "game/maps/large_map.h"
#include "game/world/town_plan.h"
#include "game/gameplay/gameplay_hooks.h"
#include "vehiclekit/vehicle_kit_hooks.h"

namespace hh {
namespace {

// Three crossings in a row along z = 0, 100 m apart, and a fourth north of the first,
// reached only by a long road from the last:
//
//   3 .
//        ' - . _
//   0 ---- 1 ---- 2        (no road 0-3: node 3 is 424 m by road from node 0)
TownPlan Hook() {
    TownPlan p;
    p.nodes = {{0, 0}, {100, 0}, {200, 0}, {0, 100}};
    p.links = {{0, 1}, {1, 2}, {2, 3}};
    p.extent = {{-20, -20}, {220, 120}};
    return p;
}

TEST(RoadRouteTest, FollowsTheRoadsRoundAMissingLink) {
    const TownPlan plan = Hook();
    // From just off node 0 to just off node 3: 100 m by air, along the three roads by road.
    const auto r = ShortestRoadRoute(plan, {0.0f, -5.0f}, {-4.0f, 100.0f});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->points.front(), glm::vec2(0.0f, -5.0f));
    EXPECT_EQ(r->points.back(), glm::vec2(-4.0f, 100.0f));
    // 5 m onto the road, 200 m east, the 224 m road back north-west, 4 m off it.
    EXPECT_NEAR(r->length, 5.0f + 200.0f + glm::length(glm::vec2(200.0f, 100.0f)) + 4.0f, 1e-2f);
    // It passes the crossings 1 and 2.
    auto passes = [&](glm::vec2 p) {
        return std::any_of(r->points.begin(), r->points.end(), [&](glm::vec2 q) { return glm::length(q - p) < 1e-3f; });
    };
    EXPECT_TRUE(passes({100, 0}));
    EXPECT_TRUE(passes({200, 0}));
}

TEST(RoadRouteTest, OnOneRoadGoesStraightAndWithoutRoadsThereIsNone) {
    const TownPlan plan = Hook();
    const auto r = ShortestRoadRoute(plan, {20.0f, 3.0f}, {80.0f, -3.0f});
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->length, 3.0f + 60.0f + 3.0f, 1e-3f);

    TownPlan split = plan;
    split.links = {{0, 1}, {2, 3}};  // two pieces
    EXPECT_FALSE(ShortestRoadRoute(split, {10.0f, 0.0f}, {200.0f, 50.0f}));
    EXPECT_FALSE(ShortestRoadRoute(TownPlan{}, {0.0f, 0.0f}, {1.0f, 1.0f}));
}

// A 3 x 3 grid of crossings 100 m apart, every neighbour linked: four 100 m blocks.
TownPlan GridOfBlocks() {
    TownPlan grid;
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x) grid.nodes.push_back({100.0f * x, 100.0f * z});
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x) {
            if (x < 2) grid.links.push_back({3 * z + x, 3 * z + x + 1});
            if (z < 2) grid.links.push_back({3 * z + x, 3 * z + x + 3});
        }
    return grid;
}

// A rig's way round: setting off against its heading, or arriving against the goal's
// way, is paid for by going round a block of this 3 x 3 grid (100 m blocks), never by
// turning on the road.
TEST(RoadRouteTest, ARigThatWouldHaveToTurnRoundGoesRoundABlock) {
    const TownPlan grid = GridOfBlocks();
    const glm::vec2 east(1.0f, 0.0f), west(-1.0f, 0.0f);
    struct Case {
        const char* what;
        std::optional<glm::vec2> heading, arrival;
        float atLeast, atMost;  // route length, metres
    };
    // From (60, 100) to (30, 100): 30 m west along the middle row's road.
    const Case cases[] = {
        {"on foot", std::nullopt, std::nullopt, 29.9f, 30.1f},
        {"facing the goal", west, std::nullopt, 29.9f, 30.1f},
        {"facing away: backs the 30 m", east, std::nullopt, 29.9f, 30.1f},
        {"facing away, to arrive going west", east, west, 509.9f, 510.1f},  // round the block east of it
        {"facing the goal, to arrive going east", west, east, 689.9f, 690.1f},  // round both western blocks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = ShortestRoadRoute(grid, {60.0f, 100.0f}, {30.0f, 100.0f}, c.heading, c.arrival);
        ASSERT_TRUE(r);
        EXPECT_GE(r->length, c.atLeast);
        EXPECT_LE(r->length, c.atMost);
        // Never back along the road it set off on: a route that starts east stays east
        // of its start until it has left the row.
        if (c.heading == east && r->length > 100.0f) {
            EXPECT_GT(r->points[2].x, 60.0f);
        }
    }
}

// A goal a short way behind on the same road is backed to rather than reached round a
// block; further back, or where backing would arrive facing the wrong way, the rig goes
// round. The 3 x 3 grid of 100 m blocks again, along its middle row.
TEST(RoadRouteTest, AGoalAShortWayBehindIsBackedTo) {
    const TownPlan grid = GridOfBlocks();
    const glm::vec2 east(1.0f, 0.0f), west(-1.0f, 0.0f);
    struct Case {
        const char* what;
        float from, to;  // x on the row z = 100, facing east
        std::optional<glm::vec2> arrival;
        float length;    // metres
    };
    const Case cases[] = {
        {"42 m behind", 60.0f, 18.0f, std::nullopt, 42.0f},
        {"75 m behind", 90.0f, 15.0f, std::nullopt, 75.0f},
        {"75 m behind, to stand facing east", 90.0f, 15.0f, east, 75.0f},
        {"60 m behind, straight on across a crossing", 130.0f, 70.0f, std::nullopt, 60.0f},
        {"90 m behind: round the block", 95.0f, 5.0f, std::nullopt, 310.0f},
        {"42 m behind, to arrive going west: round", 60.0f, 18.0f, west, 522.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = ShortestRoadRoute(grid, {c.from, 100.0f}, {c.to, 100.0f}, east, c.arrival);
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->length, c.length, 0.1f);
    }
}

// The map on a small scene: a truck, trailers with reward labels and their hitch points,
// the delivery zone, a main camera.
class LargeMapTest : public test::SceneWithClock {
protected:
    LargeMapTest() : input(engine.AddSystem<HeadlessInput>()) {}
    void SetUp() override {
        engine.RegisterScene("Town", [this](Scene& s) {
            camera = &s.CreateObject("Main Camera").AddComponent<Camera>();
            truck = &s.CreateObject("Truck");
            truck->tag = "Truck";
            truck->localPosition = {10.0f, 0.0f, -3.0f};  // on road 0-1, facing north
            near = &Trailer(s, "Near", {-3.0f, 95.0f}, 500);   // 100 m by air, 300 m by road
            far = &Trailer(s, "Far", {150.0f, 4.0f}, 900);     // 140 m by air and by road
            zone = &s.CreateObject(ParkingPoint::kObjectName);
            zone->localPosition = {205.0f, 0.0f, 60.0f};
            radar = &s.CreateObject("Radar");
            map = &BuildLargeMap(s, Hook(), radar);
        });
        engine.LoadScene("Town");
        StepFrames(1);
    }
    GameObject& Trailer(Scene& s, const std::string& name, glm::vec2 at, int reward) {
        GameObject& t = s.CreateObject(name);
        t.localPosition = {at.x, 0.0f, at.y};
        t.CreateChild("RewardLabel").AddComponent<TextMesh>([&](TextMesh& m) {
            m.text = "Reward\n" + std::to_string(reward) + "$";
        });
        t.CreateChild("HitchPoint").tag = "TrailerConnector";
        return t;
    }
    GameObject& Part(const std::string& name) { return *map->gameObject().FindChild(name); }

    HeadlessInput& input;
    Camera* camera = nullptr;
    GameObject *truck = nullptr, *near = nullptr, *far = nullptr, *zone = nullptr, *radar = nullptr;
    LargeMap* map = nullptr;
};

TEST_F(LargeMapTest, ShowingTurnsTheMainCameraOffAndClosingBringsItBack) {
    EXPECT_FALSE(Part("Map").ActiveSelf());
    EXPECT_FALSE(Part("Close").ActiveSelf());
    Part("MapButton").GetComponent<Button>()->Click();
    StepFrames(1);
    EXPECT_TRUE(map->IsShown());
    EXPECT_TRUE(Part("Map").ActiveInHierarchy());
    EXPECT_TRUE(Part("Close").ActiveInHierarchy());
    EXPECT_FALSE(camera->enabled());
    EXPECT_FALSE(radar->ActiveSelf());
    EXPECT_FALSE(Part("MapButton").ActiveSelf());

    Part("Close").GetComponent<Button>()->Click();
    StepFrames(1);
    EXPECT_FALSE(map->IsShown());
    EXPECT_TRUE(camera->enabled());
    EXPECT_TRUE(radar->ActiveSelf());
    EXPECT_TRUE(Part("MapButton").ActiveSelf());
    EXPECT_FALSE(Part("Map").ActiveSelf());

    // The radar's tap area, the M key and the gamepad's Back button work the same way.
    radar->FindChild("MapTap")->GetComponent<Button>()->Click();
    EXPECT_TRUE(map->IsShown());
    input.TapKey(Key::M);
    StepFrames(1);
    EXPECT_FALSE(map->IsShown());
    EXPECT_TRUE(camera->enabled());
    input.ConnectGamepad();
    input.PressButton(GamepadButton::Back);
    StepFrames(1);
    EXPECT_TRUE(map->IsShown());
    EXPECT_FALSE(camera->enabled());
}

TEST_F(LargeMapTest, RouteLeadsToTheNearestTrailerByRoadThenToTheZone) {
    map->ShowMap();
    StepFrames(1);
    ASSERT_EQ(map->CurrentGoal(), LargeMap::Goal::Trailer);
    // The far one by air is the nearer by road.
    EXPECT_EQ(map->GoalPosition(), glm::vec2(150.0f, 4.0f));
    ASSERT_TRUE(map->Route());
    EXPECT_EQ(map->Route()->points.front(), glm::vec2(10.0f, -3.0f));
    EXPECT_EQ(map->Route()->points.back(), glm::vec2(150.0f, 4.0f));

    // Hitched: the trailer hangs under the truck, and the route goes to the zone.
    far->SetParent(truck, true);
    StepSeconds(0.5);
    ASSERT_EQ(map->CurrentGoal(), LargeMap::Goal::DeliveryZone);
    EXPECT_EQ(map->Route()->points.back(), glm::vec2(205.0f, 60.0f));
    // The truck drives on: the route starts where it now is.
    truck->localPosition = {190.0f, 0.0f, 2.0f};
    StepSeconds(0.5);
    EXPECT_EQ(map->Route()->points.front(), glm::vec2(190.0f, 2.0f));
    EXPECT_LT(map->Route()->length, 100.0f);
}

TEST_F(LargeMapTest, TrailersShowTheirRewardsAndNoneLeavesNoRoute) {
    map->ShowMap();
    StepFrames(1);
    GameObject* rewards = Part("Map").FindChild("Board")->FindChild("Rewards");
    std::vector<std::string> shown;
    for (const auto& c : rewards->Children())
        if (c->ActiveSelf()) shown.push_back(c->GetComponent<Text>()->text);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"500$", "900$"}));

    engine.Destroy(*near);
    engine.Destroy(*far);
    StepSeconds(0.5);
    EXPECT_EQ(map->CurrentGoal(), LargeMap::Goal::None);
    EXPECT_FALSE(map->Route());
}

// In the game's own gameplay scene: the map button opens it over the driving, nothing of
// the town is drawn by the main camera, and the close button returns to driving.
TEST(LargeMapGameplayTest, OpensAndClosesOverTheDriving) {
    DebugLog::SetEcho(false);
    ProgressStore::OpenInMemory();
    {
        Engine engine;
        GameManager::Instance().isFromMainMenu = false;
        BootOptions boot;
        boot.openStore = false;
        BootGame(engine, boot);
        engine.LoadScene("GamePlay");
        for (int i = 0; i < 30; ++i) engine.Step(1.0 / 60.0);
        Camera* cam = FindMainCamera(engine);
        ASSERT_TRUE(cam);
        // The objective banner over the top of the screen, where the map has its title.
        GameObject* banner = engine.Find("ObjectiveDialog");
        ASSERT_TRUE(banner);
        // The fuel gauge beside the fuel button, over the board's top-left corner.
        GameObject* gauge = engine.Find("FuelGauge");
        ASSERT_TRUE(gauge);
        GameObject* root = engine.Find(LargeMap::kObjectName);
        ASSERT_TRUE(root);
        LargeMap* map = root->GetComponent<LargeMap>();
        root->FindChild("MapButton")->GetComponent<Button>()->Click();
        engine.Step(1.0 / 60.0);
        EXPECT_TRUE(map->IsShown());
        EXPECT_FALSE(cam->enabled());
        EXPECT_EQ(FindMainCamera(engine), nullptr);
        EXPECT_FALSE(engine.Find(RadarMinimap::kObjectName));
        EXPECT_EQ(map->CurrentGoal(), LargeMap::Goal::Trailer);
        ASSERT_TRUE(map->Route());
        EXPECT_FALSE(banner->ActiveInHierarchy()) << "the banner covers the map's title";
        EXPECT_FALSE(gauge->ActiveInHierarchy()) << "the gauge covers the board's corner";
        root->FindChild("Close")->GetComponent<Button>()->Click();
        engine.Step(1.0 / 60.0);
        EXPECT_FALSE(banner->ActiveInHierarchy()) << "dismissed banners stay dismissed";
        EXPECT_TRUE(cam->enabled());
        EXPECT_EQ(FindMainCamera(engine), cam);
        EXPECT_TRUE(engine.Find(RadarMinimap::kObjectName));
        EXPECT_TRUE(gauge->ActiveInHierarchy());
    }
}

}  // namespace
}  // namespace hh
