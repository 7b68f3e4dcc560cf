/*
 * Boots the gameplay scene, starts mission 0 and checks what the scene builder put together: the
 * handler's links, mission markers, trailers, delivery zone, water and pedestrians. The fixture's
 * SetUp loads the mission and then finds the handler, and the scene tests compare live objects
 * with the shipped mission table. Tests about movement advance the session step by step and look
 * at what changed. The last two tests need no scene: they sample the city map directly, for clear
 * roads and for pedestrian places on the pavement.
 */
#include "game/scenes/gameplay_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/localization.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "game/autopilot/autopilot_session.h"
#include "game/autopilot/road_planner.h"
#include "game/gameplay/game_handler.h"
#include "game/gameplay/mission_handler.h"
#include "game/gameplay/parking_point.h"
#include "game/world/city_map.h"
#include "game/scenes/rig_models.h"
#include "game/state/game_manager.h"
#include "vehiclekit/follow_camera.h"
#include "vehiclekit/vehicle_controller.h"
#include "tests/autopilot/autopilot_scene.h"

namespace hh {
namespace {

// Drops the height, leaving a point on the map whose second coordinate is world z.
glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

using test::LimitText;

// The gameplay scene as the game boots it, with mission 0 started from the menu.
class GamePlaySceneTest : public test::AutopilotScene {
protected:
    // The base class sets up the session first, and the handler can be looked up only after the
    // mission is loaded. A failed assertion here keeps the test body from running, so tests may
    // use handler without checking it.
    void SetUp() override {
        AutopilotScene::SetUp();
        session.LoadMission(0);
        handler = engine().FindObjectOfType<GameHandler>();
        ASSERT_NE(handler, nullptr);
    }
    const MissionTable& table() { return ShippedMissionLayouts(); }

    GameHandler* handler = nullptr;
};

TEST_F(GamePlaySceneTest, HandlerIsWiredToMissionsSpawnPointsCameraPanelsAndVoices) {
    EXPECT_EQ(engine().ActiveSceneName(), "GamePlay");
    EXPECT_EQ(engine().Find("GameHandler"), &handler->gameObject());
    ASSERT_EQ(handler->missions.size(), size_t(kMissionCount));
    // Missions and spawn points are matched by index, so both lists need one entry per mission.
    ASSERT_EQ(handler->spwanPoints.size(), size_t(kMissionCount));
    // Holds the addresses of the handler's own fields; each must have been linked to an object.
    for (auto* field : {&handler->pauseDialog, &handler->missionCompleteDialog, &handler->missionFailedDialog,
                        &handler->helpDialog, &handler->SoundON, &handler->SoundOF})
        EXPECT_TRUE(*field);
    EXPECT_FALSE(handler->missionCompleteDialog->ActiveSelf());
    EXPECT_FALSE(handler->missionFailedDialog->ActiveSelf());
    ASSERT_TRUE(handler->mission_time_text);
    EXPECT_EQ(handler->mission_time_text->text, LimitText(table().missions[0]));  // waiting for a hitch
    EXPECT_FALSE(handler->maleAudioClips.empty());
    EXPECT_FALSE(handler->femaleAudioClips.empty());
    EXPECT_TRUE(handler->audioSource);

    // The truck stands at mission 0's spawn point, followed by the camera, carrying the
    // traffic spawner.
    GameObject* truck = handler->selectedTruck.get();
    ASSERT_NE(truck, nullptr);
    EXPECT_NE(truck->GetComponent<VehicleController>(), nullptr);
    // Compared on the map only, with half a metre to spare, so the truck's height doesn't count.
    EXPECT_LT(glm::length(Flat(truck->Position() - table().missions[0].truckSpawn.position)), 0.5f);
    ASSERT_TRUE(handler->rigCam);
    EXPECT_EQ(handler->rigCam->target.get(), truck);
    ASSERT_TRUE(handler->trafficSpwaner);
    // As a child of the truck, the spawner travels with it.
    EXPECT_EQ(handler->trafficSpwaner->Parent(), truck);
    EXPECT_TRUE(handler->trafficSpwaner->ActiveInHierarchy());
}

TEST_F(GamePlaySceneTest, MissionsCarryTheirLayoutAndOnlyTheActiveOneIsShown) {
    for (int m = 0; m < kMissionCount; ++m) {
        SCOPED_TRACE("mission " + std::to_string(m));
        GameObject* mission = handler->missions[size_t(m)].get();
        ASSERT_NE(mission, nullptr);
        EXPECT_EQ(mission->ActiveSelf(), m == 0);
        const auto* mh = mission->GetComponent<MissionHandler>();
        ASSERT_NE(mh, nullptr);
        const MissionLayout& layout = table().missions[size_t(m)];
        EXPECT_EQ(mh->minutes, layout.minutes);
        EXPECT_EQ(mh->seconds, layout.seconds);
        ASSERT_EQ(mh->startingTrailerPositions.size(), 3u);
        ASSERT_EQ(mh->trailerRewards.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(mh->trailerRewards[size_t(i)], layout.trailers[size_t(i)].reward);
            // Markers must match the table to a millimetre in all three axes, unlike the trailers
            // further down, which are compared on the map within 0.1.
            EXPECT_LT(glm::length(mh->startingTrailerPositions[size_t(i)]->Position() -
                                  layout.trailers[size_t(i)].place.position),
                      1e-3f);
        }
        ASSERT_TRUE(mh->endingPosition);
        EXPECT_LT(glm::length(mh->endingPosition->Position() - layout.delivery.position), 1e-3f);
        // Child 1 is read next, so the mission must have at least two children.
        ASSERT_GE(mission->ChildCount(), 2u);
        EXPECT_FALSE(mission->Child(1)->ActiveSelf()) << "hitched marker shows before a hitch";
        EXPECT_LT(glm::length(handler->spwanPoints[size_t(m)]->Position() - layout.truckSpawn.position), 1e-3f);
    }
    // Mission 0's trailers stand at their start points with their reward labels.
    const auto& trailers = handler->missionHandler->trailers;
    ASSERT_EQ(trailers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const TrailerStart& start = table().missions[0].trailers[size_t(i)];
        EXPECT_LT(glm::length(Flat(trailers[size_t(i)]->Position() - start.place.position)), 0.1f);
        // The reward label is expected as the trailer's child 0, so its place among the children
        // matters as much as its text.
        EXPECT_EQ(trailers[size_t(i)]->Child(0)->GetComponent<TextMesh>()->text,
                  MissionHandler::RewardLabel(start.reward, Localization::Of(engine())));
    }
}

TEST_F(GamePlaySceneTest, DeliveryZoneIsATallTriggerWithAScrollingSurfaceAtTheMissionsPlace) {
    GameObject* zone = engine().Find("ParkingPoint");
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(zone->GetComponent<ParkingPoint>(), nullptr);
    const auto* box = zone->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    // A trailer's body sits above its kingpin; the trigger reaches well over it.
    EXPECT_GT(box->center.y + 0.5f * box->size.y, kTrailerHitchHeight + 3.0f);
    EXPECT_GT(box->size.z, 11.0f);
    const auto* surface = zone->GetComponent<MeshRenderer>();
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(surface->mesh);
    // Read before the steps so there is a start value to compare with. The offset must be higher
    // after 30 steps, so it may not wrap back to its start within them.
    const float t0 = surface->material->mainTextureOffset.y;
    for (int i = 0; i < 30; ++i) session.Step();
    EXPECT_GT(surface->material->mainTextureOffset.y, t0) << "the stripes do not scroll";
    EXPECT_LT(glm::length(zone->Position() - table().missions[0].delivery.position), 1e-3f);
}

TEST_F(GamePlaySceneTest, LakeAndPedestriansAreTaggedCollidersTheTruckCanMeet) {
    const auto water = engine().ActiveScene().FindAllWithTag("Water");
    // Each collider sets one of the two flags, depending on whether it is a trigger. The lake
    // needs both kinds, though not on the same object.
    bool trigger = false, solid = false;
    for (GameObject* w : water)
        for (auto* c : w->GetComponents<Collider>()) (c->isTrigger ? trigger : solid) = true;
    EXPECT_TRUE(trigger) << "no water trigger";
    EXPECT_TRUE(solid) << "no solid water edge";

    // Tags are matched as text, so these spellings must stay the same as the ones the scene gives
    // its people.
    for (const char* tag : {"Pedestrain", "FemalePedestrain"}) {
        SCOPED_TRACE(tag);
        const auto people = engine().ActiveScene().FindAllWithTag(tag);
        EXPECT_GE(people.size(), 3u);
        for (GameObject* p : people) {
            const auto* rb = p->GetComponent<RigidBody>();
            ASSERT_NE(rb, nullptr);
            // A kinematic body is moved by code and not pushed about by forces, while its solid
            // collider can still be hit.
            EXPECT_TRUE(rb->isKinematic);
            ASSERT_NE(p->GetComponent<Collider>(), nullptr);
            EXPECT_FALSE(p->GetComponent<Collider>()->isTrigger);
        }
    }
}

TEST_F(GamePlaySceneTest, PedestriansStrollOnTheirBeatAndStayPutOnceRunOver) {
    const auto people = engine().ActiveScene().FindAllWithTag("Pedestrain");
    ASSERT_GE(people.size(), 2u);
    GameObject& walker = *people[0];
    GameObject& runOver = *people[1];
    const glm::vec3 home = walker.Position();
    const glm::vec3 outOfPlay{50000.0f, 50000.0f, 50000.0f};  // where the truck's rules put one
    // Moved away before the first step, so that all 300 steps get the chance to bring it back by
    // mistake.
    runOver.SetPosition(outOfPlay);
    float furthest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        session.Step();
        // Keeps the greatest distance seen. Someone walking to and fro may be back at the start on
        // the last step, and the final distance alone would look like standing still.
        furthest = std::max(furthest, glm::length(walker.Position() - home));
    }
    EXPECT_GT(furthest, 0.5f) << "the pedestrian stands still";
    EXPECT_LT(furthest, 6.0f) << "the pedestrian wanders off the pavement";
    // Exact equality on purpose: a walker that has been run over may not be shifted at all.
    EXPECT_EQ(runOver.Position(), outOfPlay);
}

// ---- the town ----------------------------------------------------------------------------

TEST(CityMap, RoadsAndCrossingsAreClearOfBuildingsTreesAndWater) {
    for (const city::RoadLink& l : city::RoadLinks()) {
        const glm::vec2 a = city::NodePosition(l.a), b = city::NodePosition(l.b);
        // For a road running towards +z, d is (0, 1) and right is (1, 0), so offsets are measured
        // squarely across the road whichever way it runs.
        const glm::vec2 d = glm::normalize(b - a), right{d.y, -d.x};
        // Starts half a road width before one node and goes on as far past the other, so the
        // crossings at both ends are covered. The inner loop reaches 4 beyond the kerb on either
        // side.
        for (float s = -city::kRoadHalfWidth; s <= glm::length(b - a) + city::kRoadHalfWidth; s += 3.0f)
            for (float o = -city::kRoadHalfWidth - 4.0f; o <= city::kRoadHalfWidth + 4.0f; o += 2.0f)
                EXPECT_TRUE(city::IsOpenGround(a + d * s + right * o, 0.5f)) << "road " << l.a << "-" << l.b;
    }
}

TEST(CityMap, PedestriansStandOnPavementsAwayFromCrossings) {
    // With no spots the loop below would check nothing and pass.
    ASSERT_FALSE(city::PedestrianSpots().empty());
    for (const city::PedestrianSpot& p : city::PedestrianSpots()) {
        SCOPED_TRACE(std::to_string(p.position.x) + "," + std::to_string(p.position.y));
        // Heading 0 looks along +z and 90 along +x, hence sine for x and cosine for z.
        const glm::vec2 dir{std::sin(glm::radians(p.heading)), std::cos(glm::radians(p.heading))};
        std::optional<autopilot::RoadPose> at;
        // A spot is located relative to a direction of travel, and a pedestrian may face either
        // way along the road. The first direction that gives a result is kept.
        for (const glm::vec2 facing : {dir, -dir})  // the pavement on either side
            if (!at) at = autopilot::LocateOnRoad(p.position, facing);
        ASSERT_TRUE(at);
        EXPECT_GT(at->offset, city::kRoadHalfWidth + 0.5f);  // beyond the kerb
        EXPECT_LT(at->offset, city::kRoadHalfWidth + city::kPavementWidth);
        // The stroll is centred on the spot: one 6 long at 40 along the road covers 37 to 43. Both
        // of its ends must stay clear of the corner openings.
        EXPECT_GT(at->along - 0.5f * p.strollLength, city::kCornerOpening);
        EXPECT_LT(at->along + 0.5f * p.strollLength, at->length - city::kCornerOpening);
    }
}

}  // namespace
}  // namespace hh
