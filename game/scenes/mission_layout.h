#pragma once
// The layout of the fifteen missions, read from assets/missions.json: each mission's
// time limit, where the truck starts, the three trailers (start point and reward) and
// the delivery place.
//
// File format (every field required; unknown fields are refused):
//   { "about": "...",                       optional top-level note
//     "missions": [                         exactly kMissionCount entries, mission 0 first
//       { "timeLimit": { "minutes": 3, "seconds": 30 },
//         "truckSpawn": { "position": [x, y, z], "heading": 90 },
//         "trailers": [ { "position": [x, y, z], "heading": 0, "reward": 900 }, x3 ],
//         "delivery": { "position": [x, y, z], "heading": 180 } }, ... ] }
// Positions are world metres (y up); a trailer's y is its hitch-point height, since a
// trailer's origin is its kingpin. Headings are degrees about +y from +z (90 faces +x).
//
// A bad file throws MissionDataError with one line naming the file, the mission and
// the field: "…/missions.json: mission 4: trailers[1].reward: expected an integer,
// found a string".

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace hh {

inline constexpr int kMissionCount = 15;
inline constexpr int kTrailersPerMission = 3;

class MissionDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A place in the world and the way it faces.
struct PlacePoint {
    glm::vec3 position{0.0f};
    float heading = 0.0f;  // degrees about +y; 0 faces +z, 90 faces +x

    glm::quat Rotation() const;
    glm::vec3 Forward() const;  // unit, horizontal
};

struct TrailerStart {
    PlacePoint place;
    int32_t reward = 0;  // coins
};

struct MissionLayout {
    int32_t minutes = 0;  // time limit
    int32_t seconds = 0;  // 0..59
    PlacePoint truckSpawn;
    std::array<TrailerStart, kTrailersPerMission> trailers;
    PlacePoint delivery;
};

struct MissionTable {
    std::string file;  // where it was read from
    std::vector<MissionLayout> missions;  // kMissionCount entries
};

// The shipped file (missions.json in the data folder).
std::string MissionLayoutPath();
// Reads and checks a mission file. Throws MissionDataError.
MissionTable LoadMissionLayouts(const std::string& path);
// Checks JSON text; `fileName` is what error lines call the file.
MissionTable ParseMissionLayouts(const std::string& jsonText, const std::string& fileName);
// The shipped file, read once per process. Throws MissionDataError.
const MissionTable& ShippedMissionLayouts();

}  // namespace hh
