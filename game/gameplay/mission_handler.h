#pragma once
// One mission of the gameplay scene: its time limit, three trailer start points with a
// reward each, and the place of the delivery zone.
//
// When the controller activates the mission it shows this object and calls
// ActivateMission: three trailers appear at their start points, each from the template
// the mission number picks, each with a floating "Reward\n<coins>$" label. On the first
// frame the object is active, the scene's "ParkingPoint" moves to endingPosition.
// Hiding the object destroys the trailers it created.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class Localization;

class MissionHandler : public Component {
public:
    static constexpr int kMissionCount = 15;
    static constexpr int kTrailersPerMission = 3;

    int32_t minutes = 0;  // time limit, whole minutes
    int32_t seconds = 0;  // time limit, seconds
    std::vector<Handle<GameObject>> startingTrailerPositions;  // entries 0, 1, 2 are used
    std::vector<int32_t> trailerRewards;  // coins of the trailer at the start point of the same index
    Handle<GameObject> endingPosition;    // where the delivery zone goes for this mission
    std::vector<Handle<GameObject>> trailers;  // created here; destroyed when the mission is hidden

    // Template paths of the trailers of `missionNumber` (0..14), for start points 0, 1, 2.
    // Empty for any other number.
    static std::vector<std::string> TrailerPaths(int missionNumber);

    // A trailer's label for `reward`: "Reward\n<coins>$", the word in the current
    // language of `texts` ("奖励\n<coins>$" in Chinese).
    static std::string RewardLabel(int32_t reward, const Localization& texts);

    // Creates the three trailers of the active mission (GameManager's mission_no); a
    // mission number outside 0..14 creates none.
    void ActivateMission();
    // Creates one trailer from the template at `path` at start point `index`, labels it
    // with that start point's reward and keeps it in `trailers`.
    void SpwanTrailer(const std::string& path, int32_t index);

    void Start() override;
    void OnDisable() override;
};

}  // namespace hh
