// The delivery loop on the game's own "GamePlay" scene with real physics: the truck's
// connector trigger catching a trailer's hitch point, a trailer's body held in the
// delivery zone, and the truck entering the lake.

#include <gtest/gtest.h>

#include "engine/audio/headless_audio_system.h"
#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/physics/rigid_body.h"
#include "engine/store/progress_store.h"
#include "game/gameplay/game_handler.h"
#include "game/gameplay/mission_handler.h"
#include "game/gameplay/parking_point.h"
#include "game/gameplay/trailer_connector.h"
#include "engine/ui/text_mesh.h"
#include "game/scenes/game_boot.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/rig_models.h"
#include "game/scenes/rig_templates.h"
#include "game/state/game_manager.h"
#include "game/state/progress_keys.h"
#include "tests/core/engine_fixture.h"
#include "vehiclekit/vehicle_kit_hooks.h"

namespace hh {
namespace {

class RealSceneTest : public test::SceneWithClock {
protected:
    void SetUp() override {
        ProgressStore::OpenInMemory();
        ProgressStore::Instance().SetInt(progress_keys::kPlayerEarning, 1000);
        GameManager::Instance().isFromMainMenu = false;
        BootOptions boot;
        boot.openStore = false;
        BootGame(engine, boot);
        engine.LoadScene("GamePlay");
        StepSeconds(1.0);  // everything settles on its wheels and legs
    }
    GameHandler& Handler() { return *engine.Find("GameHandler")->GetComponent<GameHandler>(); }
    GameObject& Truck() { return *Handler().selectedTruck; }
    GameObject& Trailer(int slot) { return *Handler().missionHandler->trailers[size_t(slot)]; }
    // Puts the truck, facing the trailer's way, with its fifth wheel `ahead` metres in
    // front of the trailer's hitch point.
    void BackTruckUnder(GameObject& trailer, float ahead) {
        const glm::quat rot = trailer.Rotation();
        const glm::vec3 hitch = trailer.FindChild("HitchPoint")->Position() + rot * glm::vec3(0.0f, 0.0f, ahead);
        glm::vec3 at = hitch - rot * kTruckFifthWheel;
        at.y = Truck().Position().y;
        Truck().SetPositionAndRotation(at, rot);
        Truck().GetComponent<RigidBody>()->SetVelocity(glm::vec3(0.0f));
    }
    bool Shown(const Handle<GameObject>& go) { return go && go->ActiveInHierarchy(); }
};

TEST_F(RealSceneTest, HitchPointInTheConnectorHitchesAndAHeldTrailerDelivers) {
    GameObject& trailer = Trailer(0);
    const int32_t reward = Handler().missionHandler->trailerRewards[0];
    BackTruckUnder(trailer, 5.0f);  // clear of it first
    StepSeconds(0.5);
    ASSERT_FALSE(GameManager::Instance().isTrailerAttach);

    BackTruckUnder(trailer, 0.0f);
    StepSeconds(0.5);
    ASSERT_TRUE(GameManager::Instance().isTrailerAttach) << "the connector did not catch the hitch point";
    EXPECT_EQ(GameManager::Instance().mission_reward, reward);
    EXPECT_EQ(trailer.Parent(), &Truck());
    EXPECT_TRUE(Handler().CountdownRunning());

    // Uncoupled and set down in the middle of the delivery zone, facing along it.
    engine.FindObjectOfType<TrailerConnector>()->DetachTrailer();
    GameObject& zone = *engine.Find("ParkingPoint");
    const glm::quat along = zone.Rotation();
    trailer.SetPositionAndRotation(zone.Position() + along * glm::vec3(0.0f, kTrailerHitchHeight + 0.1f,
                                                                       0.5f * kTrailerLength),
                                   along);
    StepSeconds(2.5);
    EXPECT_EQ(GameManager::Instance().mission_no, 0) << "delivered before 3 s";
    StepSeconds(1.0);
    EXPECT_EQ(GameManager::Instance().mission_no, 1);
    EXPECT_TRUE(Shown(Handler().missionCompleteDialog));
    EXPECT_EQ(ProgressStore::Instance().GetInt(progress_keys::kPlayerEarning), 1000 + reward);
    EXPECT_EQ(ProgressStore::Instance().GetInt(progress_keys::kLevelLocked), 1);
}

// A trailer set down standing in the bay's frame: `across` metres right of the bay's
// middle line, its kingpin `along` metres ahead of the bay's centre.
void StandInBay(GameObject& zone, GameObject& trailer, float across, float along) {
    const glm::quat facing = zone.Rotation();
    trailer.SetPositionAndRotation(zone.Position() + facing * glm::vec3(across, kTrailerHitchHeight + 0.1f, along),
                                   facing);
    if (auto* rb = trailer.GetComponent<RigidBody>()) rb->SetVelocity(glm::vec3(0.0f));
}

// Two trailers whose footprints reach the bay in the same physics step: one wait, one
// completion, one reward, the next mission and no further.
TEST_F(RealSceneTest, TwoTrailersArrivingTogetherCompleteTheMissionOnce) {
    GameObject& first = Trailer(0);
    BackTruckUnder(first, 0.0f);
    StepSeconds(0.5);
    ASSERT_TRUE(GameManager::Instance().isTrailerAttach);
    const int32_t reward = GameManager::Instance().mission_reward;
    engine.FindObjectOfType<TrailerConnector>()->DetachTrailer();
    Truck().SetPosition(Truck().Position() + glm::vec3(0.0f, 0.0f, -30.0f));

    GameObject& zone = *engine.Find("ParkingPoint");
    // One behind the other: the first wholly on the paint, the second's nose on its far end.
    const float middle = 0.5f * kTrailerLength - 0.6f;
    StandInBay(zone, first, 0.0f, middle - 4.0f);
    StandInBay(zone, Trailer(1), 0.0f, middle + 8.0f);
    StepSeconds(3.5);
    EXPECT_EQ(GameManager::Instance().mission_no, 1);
    EXPECT_EQ(ProgressStore::Instance().GetInt(progress_keys::kPlayerEarning), 1000 + reward);
    EXPECT_EQ(ProgressStore::Instance().GetInt(progress_keys::kLevelLocked), 1);
    StepSeconds(4.0);
    EXPECT_EQ(GameManager::Instance().mission_no, 1) << "a mission was skipped";
    EXPECT_EQ(ProgressStore::Instance().GetInt(progress_keys::kPlayerEarning), 1000 + reward);
}

// What counts is what the player sees: a trailer whose mudguards stand on the paint is on
// the bay and the bay counts 3, 2, 1 over it; one a hand's width beside the paint is not.
TEST_F(RealSceneTest, ATrailerStandingOnThePaintStartsTheCountOneBesideItDoesNot) {
    struct Case {
        const char* where;
        float gap;  // metres from the paint's inner edge to the footprint's (negative: over the paint)
        bool counts;
    };
    const float half = 0.5f * kDeliveryZoneWidth + 0.5f * kTrailerFootprintWidth;
    for (const Case& c : {Case{"mudguards on the paint", -0.1f, true}, Case{"a hand's width beside", 0.3f, false},
                          Case{"wholly on the bay", -half, true}}) {
        SCOPED_TRACE(c.where);
        GameManager::Instance() = GameManager{};  // a fresh board for the fresh scene
        GameManager::Instance().isFromMainMenu = false;
        engine.LoadScene("GamePlay");
        StepSeconds(1.0);
        GameObject& zone = *engine.Find("ParkingPoint");
        auto& bay = *zone.GetComponent<ParkingPoint>();
        StandInBay(zone, Trailer(1), -(half + c.gap), 0.5f * kTrailerLength - 0.6f);
        StepSeconds(0.2);
        EXPECT_EQ(bay.Counting(), c.counts);
        GameObject* label = zone.FindChild("Countdown");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->ActiveInHierarchy(), c.counts);
        if (!c.counts) continue;
        std::vector<std::string> seen{label->GetComponent<TextMesh>()->text};
        for (int i = 0; i < 2; ++i) {
            StepSeconds(1.0);
            seen.push_back(label->GetComponent<TextMesh>()->text);
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1"}));
        StepSeconds(1.0);
        EXPECT_EQ(GameManager::Instance().mission_no, 1);
        EXPECT_FALSE(label->ActiveInHierarchy());
    }
}

TEST_F(RealSceneTest, DrivingIntoTheLakeFailsTheMission) {
    GameObject& water = *engine.Find("Water");
    Truck().SetPosition(water.Position() + glm::vec3(0.0f, 0.5f, 0.0f));
    StepSeconds(0.5);
    EXPECT_TRUE(Shown(Handler().missionFailedDialog));
}

// Run over once, a pedestrian is put far out of play and stays there. The truck's cab
// and frame touch the walker in the same step; that is still one hit and one voice.
TEST_F(RealSceneTest, PedestrianHitOnceIsGoneForGood) {
    auto* audio = engine.GetSystem<HeadlessAudioSystem>();
    ASSERT_NE(audio, nullptr);
    GameObject* walker = engine.FindWithTag("Pedestrain");
    ASSERT_NE(walker, nullptr);
    DebugLog::Clear();
    audio->ClearRecords();
    const glm::vec3 at = walker->Position();
    // The cab (about 2.2 m ahead of the truck's origin) comes down on the walker.
    Truck().SetPositionAndRotation(at - walker->Forward() * 2.2f + glm::vec3(0.0f, 0.3f, 0.0f), walker->Rotation());
    StepSeconds(0.5);
    EXPECT_EQ(walker->Position(), glm::vec3(50000.0f));
    ASSERT_EQ(audio->Plays().size(), 1u);
    EXPECT_TRUE(DebugLog::Contains("Male"));

    StepSeconds(2.0);
    EXPECT_EQ(walker->Position(), glm::vec3(50000.0f));
    EXPECT_EQ(audio->Plays().size(), 1u);
}

}  // namespace
}  // namespace hh
