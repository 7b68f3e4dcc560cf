// The gameplay scene with the autopilot at the wheel, through the real physics: the
// truck drives the town's roads, backs onto a trailer, tows it home and the game's own
// hitch, zone and bookkeeping do the rest.

#include "game/autopilot/autopilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/store/localization.h"
#include "engine/store/progress_store.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "game/autopilot/autopilot_session.h"
#include "game/gameplay/game_handler.h"
#include "game/gameplay/mission_handler.h"
#include "game/world/city_map.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/mission_layout.h"
#include "game/scenes/rig_models.h"
#include "game/state/game_manager.h"
#include "game/state/game_texts.h"
#include "game/state/progress_keys.h"
#include "vehiclekit/vehicle_controller.h"
#include "tests/autopilot/autopilot_scene.h"

namespace hh {
namespace {

namespace keys = progress_keys;
using Kind = AutopilotEvent::Kind;

constexpr double kMissionBudget = 600.0;  // game seconds; a mission takes one to two minutes

using test::LimitText;

int Seconds(const std::string& mmss) { return std::stoi(mmss.substr(0, 2)) * 60 + std::stoi(mmss.substr(3, 2)); }

class AutopilotPlays : public test::AutopilotScene {
protected:
    void Start(int mission) {
        session.LoadMission(mission);
        session.EngageAutopilot();
    }
    int Store(const char* key) { return ProgressStore::Instance().GetInt(key); }
};

TEST_F(AutopilotPlays, MissionZeroIsDeliveredPaidAndTheNextMissionSetUp) {
    Start(0);
    const int coinsBefore = Store(keys::kPlayerEarning);

    const AutopilotEvent hitched = session.RunUntilEvent(kMissionBudget);
    ASSERT_EQ(hitched.kind, Kind::Hitched) << hitched.Line();
    EXPECT_TRUE(Handler().missions[0]->Child(1)->ActiveSelf()) << "the hitched marker is not shown";
    const AutopilotEvent delivered = session.RunUntilEvent(kMissionBudget);
    ASSERT_EQ(delivered.kind, Kind::Delivered) << delivered.Line();

    // Paid what the hitched trailer's label promised, with time left on the clock.
    EXPECT_EQ(delivered.reward, hitched.reward);
    const MissionLayout& m0 = ShippedMissionLayouts().missions[0];
    bool offered = false;
    for (const TrailerStart& t : m0.trailers) offered = offered || t.reward == delivered.reward;
    EXPECT_TRUE(offered) << delivered.reward;
    EXPECT_EQ(Store(keys::kPlayerEarning), coinsBefore + delivered.reward);
    EXPECT_GT(Seconds(delivered.time), 0);
    EXPECT_EQ(GameManager::Instance().end_mission_time, delivered.time);
    EXPECT_EQ(Store(keys::kLevelLocked), 1);

    // Mission 1 is set up behind the completed panel: its trailers at its start points,
    // labelled with its rewards, the zone at its delivery place; mission 0 is gone.
    GameHandler& h = Handler();
    EXPECT_EQ(GameManager::Instance().mission_no, 1);
    EXPECT_TRUE(h.missionCompleteDialog->ActiveSelf());
    EXPECT_FALSE(h.missions[0]->ActiveSelf());
    ASSERT_TRUE(h.missionHandler);
    EXPECT_EQ(&h.missionHandler->gameObject(), h.missions[1].get());
    const MissionLayout& m1 = ShippedMissionLayouts().missions[1];
    const auto paths = MissionHandler::TrailerPaths(1);
    ASSERT_EQ(h.missionHandler->trailers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        GameObject* t = h.missionHandler->trailers[size_t(i)].get();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->name, paths[size_t(i)].substr(paths[size_t(i)].find('/') + 1) + "(Clone)");
        EXPECT_LT(glm::length(glm::vec2(t->Position().x - m1.trailers[size_t(i)].place.position.x,
                                        t->Position().z - m1.trailers[size_t(i)].place.position.z)),
                  0.1f);
        EXPECT_EQ(t->Child(0)->GetComponent<TextMesh>()->text,
                  MissionHandler::RewardLabel(m1.trailers[size_t(i)].reward, Localization::Of(session.GetEngine())));
    }
    session.Step();  // the new mission's first frame moves the zone
    EXPECT_LT(glm::length(session.GetEngine().Find("ParkingPoint")->Position() - m1.delivery.position), 1e-3f);
    EXPECT_EQ(h.mission_time_text->text, LimitText(m1));
}

// The whole game in one scene, the way a player carries on with "Next".
TEST_F(AutopilotPlays, AllFifteenMissionsAreDeliveredInSequenceWithinTheirLimits) {
    Start(0);
    int64_t earned = 0;
    for (int m = 0; m < kMissionCount; ++m) {
        SCOPED_TRACE("mission " + std::to_string(m));
        ASSERT_EQ(GameManager::Instance().mission_no, m);
        const AutopilotEvent e = session.PlayMission(kMissionBudget);
        ASSERT_EQ(e.kind, Kind::Delivered) << e.Line();
        // A countdown minute lasts 59 s: what was left is the margin a person would have.
        const int left = 59 * std::stoi(e.time.substr(0, 2)) + std::stoi(e.time.substr(3, 2));
        EXPECT_GE(left, 45) << "the autopilot's margin at " << e.time;
        earned += e.reward;
        if (m + 1 < kMissionCount) {
            ASSERT_TRUE(session.PressNext());
        }
    }
    EXPECT_FALSE(Handler().missionFailedDialog->ActiveSelf());
    EXPECT_EQ(Store(keys::kLevelLocked), kMissionCount - 1);
    EXPECT_EQ(Store(keys::kPlayerEarning), 1000 + earned);
    EXPECT_EQ(GameManager::Instance().mission_no, kMissionCount - 1);
}

// A trailer that is not where the truck lined up for it (shoved 0.9 m aside while the
// truck backs) is missed; the autopilot pulls forward, lines up again and hitches.
TEST_F(AutopilotPlays, AMissedHitchIsTriedAgain) {
    Start(0);
    Autopilot& pilot = *session.Pilot();
    GameObject* truck = session.Truck();
    bool shoved = false;
    for (int i = 0; i < 60 * 120 && !shoved; ++i) {
        session.Step();
        GameObject* trailer = pilot.ChosenTrailer();
        if (pilot.CurrentPhase() != Autopilot::Phase::Reversing || !trailer) continue;
        const glm::vec3 fifthWheel = truck->TransformPoint(truck->FindChild("Connector")->localPosition);
        if (glm::length(fifthWheel - trailer->Position()) > 3.0f) continue;
        trailer->SetPosition(trailer->Position() + trailer->Right() * 0.9f);
        shoved = true;
    }
    ASSERT_TRUE(shoved) << "the truck never came near the trailer backwards";
    const AutopilotEvent e = session.RunUntilEvent(kMissionBudget);
    ASSERT_EQ(e.kind, Kind::Hitched) << e.Line();
    EXPECT_EQ(pilot.MissedApproaches(), 1);
}

// Every trailer of every mission can be reached, backed onto and towed home by
// driving. The limits are lifted so a far trailer of a late mission is tried too; the
// shipped limits are covered by the sequence above.
class EveryTrailer : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(EveryTrailer, IsHitchedAndDeliveredByDriving) {
    const auto [mission, slot] = GetParam();
    DebugLog::SetEcho(false);
    AutopilotSession session("");
    MissionTable generous = ShippedMissionLayouts();
    for (MissionLayout& m : generous.missions) m.minutes = 9;
    session.GetEngine().RegisterScene("GamePlay", [generous](Scene& s) { BuildGamePlayScene(s, generous); });
    session.LoadMission(mission);
    session.EngageAutopilot().trailerChoice = slot;

    const AutopilotEvent hitched = session.RunUntilEvent(kMissionBudget);
    ASSERT_EQ(hitched.kind, Kind::Hitched) << hitched.Line();
    EXPECT_EQ(hitched.reward, generous.missions[size_t(mission)].trailers[size_t(slot)].reward);
    const AutopilotEvent delivered = session.RunUntilEvent(kMissionBudget);
    EXPECT_EQ(delivered.kind, Kind::Delivered) << delivered.Line();
}

INSTANTIATE_TEST_SUITE_P(Missions, EveryTrailer,
                         ::testing::Combine(::testing::Range(0, kMissionCount), ::testing::Range(0, 3)),
                         [](const auto& info) {
                             return "Mission" + std::to_string(std::get<0>(info.param)) + "Trailer" +
                                    std::to_string(std::get<1>(info.param));
                         });

// Five seconds is not enough to tow anything home: the countdown runs out after the hitch.
TEST(AutopilotOutOfTime, TheFailedPanelEndsTheRun) {
    DebugLog::SetEcho(false);
    AutopilotSession session("");
    MissionTable tight = ShippedMissionLayouts();
    tight.missions[0].minutes = 0;
    tight.missions[0].seconds = 5;
    session.GetEngine().RegisterScene("GamePlay", [tight](Scene& s) { BuildGamePlayScene(s, tight); });
    session.LoadMission(0);
    session.EngageAutopilot();
    const AutopilotEvent e = session.PlayMission(kMissionBudget);
    EXPECT_EQ(e.kind, Kind::Failed) << e.Line();
    EXPECT_EQ(e.Line(), "failed mission=0 reason=time ran out");
    EXPECT_EQ(ProgressStore::Instance().GetInt(keys::kLevelLocked), 0);
}

// What the program prints for "--headless --autopilot --mission 2" and "--demo".
TEST(AutopilotProgram, PrintsOneLinePerEventAndEndsWithTheDelivery) {
    DebugLog::SetEcho(false);
    ::testing::internal::CaptureStdout();
    const int rc = RunAutopilot(2, "");
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(out.rfind("hitched mission=2 trailer=", 0), 0u) << out;
    const size_t last = out.rfind("delivered mission=2 reward=");
    ASSERT_NE(last, std::string::npos) << out;
    EXPECT_EQ(out.find('\n', last), out.size() - 1) << "the delivery is not the last line: " << out;

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunDemo(""), 0);
    const std::string demo = ::testing::internal::GetCapturedStdout();
    Localization texts;  // in the language the demo's store holds
    LoadGameTexts(texts);
    const std::string label = "trailer OilTrailer(Clone) label \"" + MissionHandler::RewardLabel(0, texts).substr(0, 6) + " ";
    for (const std::string& expected : {label, std::string("trailer WoodTrailer(Clone)"),
                                        std::string("trailer HouseContainerTrailer(Clone)"),
                                        std::string("delivery point at ("), std::string("PlayerEarning=1000 LevelLocked=0")})
        EXPECT_NE(demo.find(expected), std::string::npos) << expected << "\n" << demo;
}

// Straight off the road, over the kerb, into someone on the pavement.
TEST_F(AutopilotPlays, APedestrianRunOverShoutsAndLeavesThePavement) {
    session.LoadMission(0);
    GameObject* truck = session.Truck();
    ASSERT_NE(truck, nullptr);
    GameObject* victim = session.GetEngine().ActiveScene().FindWithTag("Pedestrain");
    ASSERT_NE(victim, nullptr);
    // From the nearest point of the road's centre line, square on to the pavement.
    const glm::vec3 p = victim->Position();
    glm::vec2 centre{0.0f};
    float best = 1e9f;
    for (const city::RoadLink& l : city::RoadLinks()) {
        const glm::vec2 a = city::NodePosition(l.a), ab = city::NodePosition(l.b) - a;
        const float t = std::clamp(glm::dot(glm::vec2(p.x, p.z) - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        const glm::vec2 q = a + ab * t;
        if (glm::length(q - glm::vec2(p.x, p.z)) < best) {
            best = glm::length(q - glm::vec2(p.x, p.z));
            centre = q;
        }
    }
    const glm::vec3 towards = glm::normalize(glm::vec3(p.x - centre.x, 0.0f, p.z - centre.y));
    truck->SetPositionAndRotation({centre.x, 0.15f, centre.y},
                                  glm::angleAxis(std::atan2(towards.x, towards.z), glm::vec3(0.0f, 1.0f, 0.0f)));
    auto& controller = *truck->GetComponent<VehicleController>();
    controller.acceptsPlayerInput = false;
    for (int i = 0; i < 300 && victim->Position().x < 10000.0f; ++i) {
        // The pedestrian strolls; steer at where they are now.
        const glm::vec3 local = truck->InverseTransformPoint(victim->Position());
        controller.input.steer = std::clamp(0.5f * local.x, -1.0f, 1.0f);
        controller.input.throttle = 0.6f;
        session.Step();
    }
    EXPECT_EQ(victim->Position(), glm::vec3(50000.0f)) << "the truck never met the pedestrian";
    EXPECT_TRUE(DebugLog::Contains("Male"));
    EXPECT_FALSE(Handler().missionFailedDialog->ActiveSelf());
}

// Off the east ring road, over the grass and into the lake at full throttle.
TEST_F(AutopilotPlays, ATruckDrivenIntoTheLakeFailsTheMission) {
    session.LoadMission(3);
    GameObject* truck = session.Truck();
    ASSERT_NE(truck, nullptr);
    const city::Area lake = city::LakeArea();
    // From the north shore (the west one, facing the town's roads, has its guard rail).
    truck->SetPositionAndRotation({0.5f * (lake.min.x + lake.max.x), 0.15f, lake.max.y + 45.0f},
                                  glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    auto& controller = *truck->GetComponent<VehicleController>();
    controller.acceptsPlayerInput = false;
    double t = 0.0;
    while (!Handler().missionFailedDialog->ActiveSelf() && t < 30.0) {
        controller.input.throttle = 1.0f;
        session.Step();
        t += AutopilotSession::kFrame;
    }
    ASSERT_TRUE(Handler().missionFailedDialog->ActiveSelf()) << "the truck never met the water";
    // The cab's front (its collider reaches 1.25 m past the front axle) is over the water.
    EXPECT_LT(truck->TransformPoint({0.0f, 0.0f, kTruckFrontAxleZ + 1.25f}).z, lake.max.y + 0.05f)
        << "failed on dry land";
    // The failed panel slows the game to a near standstill once it has shown.
    for (int i = 0; i < 30; ++i) session.Step();
    EXPECT_DOUBLE_EQ(session.GetEngine().clock.timeScale, 0.001);
}

}  // namespace
}  // namespace hh
