// Missions: the trailer table, the reward labels, out-of-range mission numbers, the
// delivery zone's placement and the trailers' end when the mission is hidden.

#include "engine/ui/text_mesh.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace hh::test {
namespace {

class MissionHandlerTest : public GameplayScene {
protected:
    // Relies on the label being the trailer's first child.
    std::string LabelOf(const GameObject& trailer) { return trailer.Child(0)->GetComponent<TextMesh>()->text; }
};

TEST(TrailerTable, EveryMissionHasThreeTrailersOfTheEightKinds) {
    const std::vector<std::string>& kinds = TrailerTemplatePaths();
    for (int m = 0; m < MissionHandler::kMissionCount; ++m) {
        SCOPED_TRACE(m);
        const std::vector<std::string> row = MissionHandler::TrailerPaths(m);
        ASSERT_EQ(row.size(), 3u);
        // Each path must be one of the known templates, which catches a misspelt entry in the
        // table.
        for (const std::string& path : row) EXPECT_NE(std::find(kinds.begin(), kinds.end(), path), kinds.end()) << path;
    }
    EXPECT_EQ(MissionHandler::TrailerPaths(7),
              (std::vector<std::string>{"RigAssets/IronTrailer", "RigAssets/OilTrailer", "RigAssets/OilTrailer2"}));
    EXPECT_EQ(MissionHandler::TrailerPaths(14),
              (std::vector<std::string>{"RigAssets/OilTrailer2", "RigAssets/HouseContainerTrailer2",
                                        "RigAssets/HouseContainerTrailer3"}));
    // Numbers outside the table give an empty row instead of the nearest valid one; 15 is the
    // first number past the last row, 14.
    for (int outside : {-1, 15, 1000}) EXPECT_TRUE(MissionHandler::TrailerPaths(outside).empty()) << outside;
}

TEST_F(MissionHandlerTest, MissionZeroPlacesItsThreeTrailersWithTheirRewards) {
    // Set before Load, because Build copies the rewards into the mission. The zero checks that an
    // unpaid trailer still gets a label, "Reward\n0$".
    missions[0].rewards = {0, 750, 1200};
    Load();
    MissionHandler& mission = ActiveMission();
    ASSERT_EQ(mission.trailers.size(), 3u);
    const char* names[] = {"OilTrailer(Clone)", "WoodTrailer(Clone)", "HouseContainerTrailer(Clone)"};
    const char* labels[] = {"Reward\n0$", "Reward\n750$", "Reward\n1200$"};
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        GameObject& trailer = Trailer(slot);
        EXPECT_EQ(trailer.name, names[slot]);
        EXPECT_EQ(LabelOf(trailer), labels[slot]);
        EXPECT_LT(glm::distance(trailer.Position(), StartPlace(0, slot)), 1e-4f);
    }
    // The zone was created without a position; activating the mission moves it to the delivery
    // point.
    EXPECT_LT(glm::distance(engine.Find("ParkingPoint")->Position(), DeliveryPlace(0)), 1e-4f);
}

TEST_F(MissionHandlerTest, MissionNumbersOutsideTheTableCreateNoTrailers) {
    // The added spec has the default time, rewards and start points, so the table is the only
    // thing missing for mission 15.
    missions.resize(16);  // a scene with a sixteenth mission the table does not know
    Game().mission_no = 15;
    Load();
    EXPECT_TRUE(ActiveMission().trailers.empty());

    Game().mission_no = -1;
    // Called directly on the mission already active, to reach the lower bound without reloading
    // the scene.
    ActiveMission().ActivateMission();
    EXPECT_TRUE(ActiveMission().trailers.empty());
}

TEST_F(MissionHandlerTest, MissionTheSceneLacksLeavesTheCountdownAtZero) {
    // The scene holds one mission per spec, so number 20 matches no mission object and no spawn
    // point.
    Game().mission_no = 20;
    Load();
    EXPECT_FALSE(Handler().missionHandler);
    EXPECT_EQ(Display(), "00:00");
    EXPECT_EQ(Truck().name, "Voltrak1(Clone)");  // placed at the first spawn point instead
}

TEST_F(MissionHandlerTest, HidingTheMissionDestroysEveryTrailerButKeepsTheList) {
    Load();
    MissionHandler& mission = ActiveMission();
    // A hitched trailer hangs under the truck, so hiding the mission has to reach it through the
    // trailers list, not through the object tree.
    HitchTrailer(1);
    Mission(0)->SetActive(false);
    engine.Step(kFrame);
    // The entries stay but their handles are empty, so code that walks the list must test each
    // handle first.
    ASSERT_EQ(mission.trailers.size(), 3u);
    for (const Handle<GameObject>& t : mission.trailers) EXPECT_FALSE(t);
}

TEST_F(MissionHandlerTest, StartPointMissingIsLoggedAndSkipped) {
    Load();
    DebugLog::Clear();
    // Build gives a mission three start points, 0 to 2, so slot 5 has none.
    ActiveMission().SpwanTrailer("RigAssets/BoxTrailer", 5);
    EXPECT_TRUE(DebugLog::Contains("Mission0: trailer 5: no start point; trailer not placed"));
    ActiveMission().SpwanTrailer("RigAssets/NoSuchTrailer", 0);
    EXPECT_TRUE(DebugLog::Contains("no template at RigAssets/NoSuchTrailer"));
    // Neither failed call adds an entry, not even an empty one.
    EXPECT_EQ(ActiveMission().trailers.size(), 3u);
    EXPECT_EQ(engine.Find("BoxTrailer(Clone)"), nullptr) << "no trailer placed without a start point";
}

// Reloading the scene (the failed panel's "Restart") while a mission's trailers stand
// leaves nothing behind and builds the mission afresh.
TEST_F(MissionHandlerTest, SceneReloadStartsTheMissionAfresh) {
    Load();
    HitchTrailer(0);
    Load();
    // A few more frames run first, so the handles are checked after the old scene's trailers have
    // had time to go.
    StepFrames(3);
    EXPECT_EQ(ActiveMission().trailers.size(), 3u);
    for (const Handle<GameObject>& t : ActiveMission().trailers) EXPECT_TRUE(t);
    // Passing true counts hidden missions too, and all but the current one are hidden. A mission
    // surviving from the first scene would raise the number.
    EXPECT_EQ(engine.ActiveScene().FindObjectsOfType<MissionHandler>(true).size(), missions.size());
}

}  // namespace
}  // namespace hh::test
