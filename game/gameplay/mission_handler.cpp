#include "game/gameplay/mission_handler.h"

#include <array>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/store/localization.h"
#include "engine/ui/text_mesh.h"
#include "game/gameplay/parking_point.h"
#include "game/state/game_manager.h"

namespace hh {

namespace {

constexpr const char* kOil = "RigAssets/OilTrailer";
constexpr const char* kOil2 = "RigAssets/OilTrailer2";
constexpr const char* kWood = "RigAssets/WoodTrailer";
constexpr const char* kBox = "RigAssets/BoxTrailer";
constexpr const char* kHouse = "RigAssets/HouseContainerTrailer";
constexpr const char* kHouse2 = "RigAssets/HouseContainerTrailer2";
constexpr const char* kHouse3 = "RigAssets/HouseContainerTrailer3";
constexpr const char* kIron = "RigAssets/IronTrailer";

using Row = std::array<const char*, MissionHandler::kTrailersPerMission>;

// The trailers of each mission, for start points 0, 1 and 2.
constexpr std::array<Row, MissionHandler::kMissionCount> kTrailerTable{{
    {kOil, kWood, kHouse},       // 0
    {kIron, kBox, kHouse2},      // 1
    {kOil2, kBox, kHouse3},      // 2
    {kOil, kOil2, kIron},        // 3
    {kWood, kOil2, kHouse},      // 4
    {kBox, kHouse, kHouse3},     // 5
    {kHouse, kHouse2, kHouse3},  // 6
    {kIron, kOil, kOil2},        // 7
    {kWood, kBox, kHouse3},      // 8
    {kIron, kBox, kHouse2},      // 9
    {kOil2, kWood, kHouse3},     // 10
    {kOil, kHouse, kIron},       // 11
    {kWood, kOil2, kHouse2},     // 12
    {kWood, kIron, kBox},        // 13
    {kOil2, kHouse2, kHouse3},   // 14
}};

}  // namespace

std::string MissionHandler::RewardLabel(int32_t reward, const Localization& texts) {
    // The hitch reads the reward back by dropping the label's first six bytes: a word in
    // the interface language is used only when it is six bytes long too ("Reward", or two
    // Chinese characters).
    std::string word = "Reward";
    if (texts.HasTables())
        if (std::string local = texts.Get("reward_label"); local.size() == word.size()) word = std::move(local);
    return word + "\n" + std::to_string(reward) + "$";
}

std::vector<std::string> MissionHandler::TrailerPaths(int missionNumber) {
    if (missionNumber < 0 || missionNumber >= kMissionCount) return {};
    const Row& row = kTrailerTable[static_cast<size_t>(missionNumber)];
    return {row.begin(), row.end()};
}

void MissionHandler::ActivateMission() {
    const int32_t mission = GameManager::Instance().mission_no;
    const std::vector<std::string> paths = TrailerPaths(mission);
    for (size_t i = 0; i < paths.size(); ++i) SpwanTrailer(paths[i], static_cast<int32_t>(i));
}

void MissionHandler::SpwanTrailer(const std::string& path, int32_t index) {
    const std::string where = gameObject().name + ": trailer " + std::to_string(index) + ": ";
    if (index < 0 || static_cast<size_t>(index) >= startingTrailerPositions.size() ||
        !startingTrailerPositions[static_cast<size_t>(index)]) {
        DebugLog::Write(where + "no start point; trailer not placed");
        return;
    }
    GameObject& start = *startingTrailerPositions[static_cast<size_t>(index)];
    GameObject* copy = engine().Instantiate(path, start.Position(), start.Rotation());
    if (!copy) return;  // Instantiate has logged the missing template

    int32_t reward = 0;
    if (static_cast<size_t>(index) < trailerRewards.size()) {
        reward = trailerRewards[static_cast<size_t>(index)];
    } else {
        DebugLog::Write(where + "no reward set; labelled 0$");
    }
    GameObject* label = copy->ChildCount() > 0 ? copy->Child(0) : nullptr;
    if (TextMesh* text = label ? label->GetComponent<TextMesh>() : nullptr) {
        text->text = RewardLabel(reward, Localization::Of(engine()));
    } else {
        DebugLog::Write(where + path + " has no reward label at child 0");
    }
    trailers.emplace_back(copy);
}

void MissionHandler::Start() {
    // Runs before the mission's first frame, after ActivateMission has placed its trailers.
    GameObject* zone = engine().Find(ParkingPoint::kObjectName);
    if (!zone) return;
    if (!endingPosition) {
        DebugLog::Write(gameObject().name + ": no endingPosition; the delivery zone stays where it is");
        return;
    }
    zone->SetPositionAndRotation(endingPosition->Position(), endingPosition->Rotation());
}

void MissionHandler::OnDisable() {
    // The destruction runs as a delayed call of this component (this frame or the next)
    // rather than from inside OnDisable: when the whole scene is being unloaded the
    // component is destroyed right after this and the call is cancelled, so nothing
    // marks objects that the unload is freeing anyway. Only the trailers created so far
    // go; the list itself is kept.
    std::vector<Handle<GameObject>> doomed = trailers;
    Invoke("DestroyTrailers", 0.0f, [this, doomed] {
        for (const Handle<GameObject>& t : doomed)
            if (GameObject* go = t.get()) engine().Destroy(*go);
    });
}

}  // namespace hh
