/*
 * Turns the mission file's JSON text into a table of checked mission layouts, or throws
 * MissionDataError at the first problem found. Control runs from loading the text to parsing the
 * list, then one reader per entry, which checks structure and ranges first and road access last.
 * Later checks lean on earlier ones: members are looked up once their object's keys are verified,
 * and routes are tested once all positions are read. The shipped table is loaded on first use and
 * then shared.
 */
#include "game/scenes/mission_layout.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <sstream>

#include "engine/core/asset_dir.h"
#include "game/scenes/ambience_layout.h"
#include "game/state/data_file.h"
#include "game/world/city_map.h"
#include "game/world/town_plan.h"

namespace hh {

namespace {

using nlohmann::json;

// Generous bounds: the map is about 1.2 km across; anything outside is a typo.
constexpr float kWorldExtent = 600.0f;
constexpr float kMinHeight = -5.0f;
constexpr float kMaxHeight = 50.0f;
constexpr int32_t kMaxMinutes = 99;
// The upper bounds here are inclusive, and the integer ones fit in int32_t, so a value that passes
// the range check narrows without loss.
constexpr int32_t kMaxReward = 10000000;

using data_file::TypeName;

// Reads one mission entry; every complaint names the file, the mission and the field.
class MissionReader {
public:
    // Keeps a reference to the file name, so that string must outlive the reader. The readers
    // below are temporaries used within a single expression.
    MissionReader(const std::string& file, int mission) : file_(file), mission_(mission) {}

    // Never returns, so callers can use a value straight after the check that guards it.
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        std::ostringstream line;
        line << file_ << ": mission " << mission_ << ": " << field << ": " << problem;
        throw MissionDataError(line.str());
    }

    // An empty path means the entry itself, so the field is reported as "timeLimit" and not
    // ".timeLimit".
    const json& Member(const json& obj, const std::string& path, const char* key) const {
        const std::string field = path.empty() ? key : path + "." + key;
        auto it = obj.find(key);
        if (it == obj.end()) Fail(field, "missing");
        return *it;
    }

    // Rejects only surplus keys, so a misspelt name is reported instead of ignored. Absent keys
    // are caught later, when Member looks them up.
    void Object(const json& v, const std::string& field, std::initializer_list<const char*> keys) const {
        if (!v.is_object())
            Fail(field.empty() ? "entry" : field, std::string("expected an object, found ") + TypeName(v));
        for (auto it = v.begin(); it != v.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) Fail(field.empty() ? it.key() : field + "." + it.key(), "unknown field");
        }
    }

    // A number written as 5.0 is refused, because JSON stores it as floating point. The range is
    // tested on 64 bits before narrowing; otherwise 4294967297 would wrap to 1 and pass.
    int32_t Int(const json& obj, const std::string& path, const char* key, int32_t lo, int32_t hi) const {
        const json& v = Member(obj, path, key);
        const std::string field = path.empty() ? key : path + "." + key;
        if (!v.is_number_integer()) Fail(field, std::string("expected an integer, found ") + TypeName(v));
        const auto n = v.get<int64_t>();
        if (n < lo || n > hi)
            Fail(field, std::to_string(n) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
        return static_cast<int32_t>(n);
    }

    float Number(const json& v, const std::string& field, float lo, float hi) const {
        if (!v.is_number()) Fail(field, std::string("expected a number, found ") + TypeName(v));
        const double d = v.get<double>();
        // Comparisons with NaN are false, so the range tests alone would let it through; hence the
        // separate finiteness test.
        if (!std::isfinite(d) || d < lo || d > hi) {
            std::ostringstream s;
            s << d << " is outside " << lo << ".." << hi;
            Fail(field, s.str());
        }
        return static_cast<float>(d);
    }

    glm::vec3 Position(const json& obj, const std::string& path) const {
        const json& v = Member(obj, path, "position");
        const std::string field = path + ".position";
        if (!v.is_array() || v.size() != 3)
            Fail(field, std::string("expected an array of 3 numbers [x, y, z], found ") +
                            (v.is_array() ? "an array of " + std::to_string(v.size()) : TypeName(v)));
        // Braces evaluate left to right, so x is checked first. A bad z in the second trailer is
        // reported as "trailers[1].position[2]".
        return {Number(v[0], field + "[0]", -kWorldExtent, kWorldExtent),
                Number(v[1], field + "[1]", kMinHeight, kMaxHeight),
                Number(v[2], field + "[2]", -kWorldExtent, kWorldExtent)};
    }

    // The key list is a parameter because a trailer carries a reward beside its place. With the
    // default list, that extra key would be refused as unknown.
    PlacePoint Place(const json& obj, const std::string& path,
                     std::initializer_list<const char*> keys = {"position", "heading"}) const {
        Object(obj, path, keys);
        PlacePoint p;
        p.position = Position(obj, path);
        p.heading = Number(Member(obj, path, "heading"), path + ".heading", -360.0f, 360.0f);
        return p;
    }

    MissionLayout Read(const json& entry) const {
        Object(entry, "", {"timeLimit", "truckSpawn", "trailers", "delivery"});
        MissionLayout m;

        const json& limit = Member(entry, "", "timeLimit");
        Object(limit, "timeLimit", {"minutes", "seconds"});
        m.minutes = Int(limit, "timeLimit", "minutes", 0, kMaxMinutes);
        // Seconds stop at 59, so a limit of 90 seconds has to be written as 1 minute 30 seconds.
        m.seconds = Int(limit, "timeLimit", "seconds", 0, 59);
        // Either part may be zero on its own, so the pair needs its own test.
        if (m.minutes == 0 && m.seconds == 0) Fail("timeLimit", "a limit of 00:00 fails at the first hitch");

        m.truckSpawn = Place(Member(entry, "", "truckSpawn"), "truckSpawn");

        const json& trailers = Member(entry, "", "trailers");
        if (!trailers.is_array() || trailers.size() != kTrailersPerMission)
            Fail("trailers", std::string("expected an array of 3 trailer start points, found ") +
                                 (trailers.is_array() ? "an array of " + std::to_string(trailers.size())
                                                      : TypeName(trailers)));
        // The size test above makes these indexes valid both here and in the road checks below.
        for (int i = 0; i < kTrailersPerMission; ++i) {
            const std::string path = "trailers[" + std::to_string(i) + "]";
            m.trailers[i].place = Place(trailers[i], path, {"position", "heading", "reward"});
            m.trailers[i].reward = Int(trailers[i], path, "reward", 0, kMaxReward);
        }

        m.delivery = Place(Member(entry, "", "delivery"), "delivery");

        // A trailer or a delivery point no road reaches makes a level that cannot be won.
        for (int i = 0; i < kTrailersPerMission; ++i) {
            const std::string field = "trailers[" + std::to_string(i) + "].position";
            // Checks each leg of the job: truck to trailer, then that trailer to the delivery
            // point. This has to wait until every place has been read.
            Reachable(m.trailers[i].place.position, m.truckSpawn.position, field, "the truck's start");
            Reachable(m.delivery.position, m.trailers[i].place.position, "delivery.position",
                      "trailers[" + std::to_string(i) + "]");
        }
        return m;
    }

    // `p` lies on a road or beside one (on its pavement), on roads connected to `from`'s.
    void Reachable(glm::vec3 p, glm::vec3 from, const std::string& field, const std::string& fromName) const {
        // Built on the first call and reused by every later check, since the plan does not depend
        // on the mission.
        static const TownPlan town = MakeTownPlan();
        const glm::vec2 at{p.x, p.z};
        const float away = DistanceToRoad(town, at);
        const float reach = town.roadHalfWidth + city::kPavementWidth;
        // Written as a negated "within reach" so that a NaN distance is rejected too. Height plays
        // no part, as only x and z are compared.
        if (!(away <= reach)) {
            std::ostringstream s;
            s.setf(std::ios::fixed);
            s.precision(1);
            s << "(" << p.x << ", " << p.z << ") lies " << away - town.roadHalfWidth
              << " m beyond the nearest road's kerb, where no road reaches it (at most "
              << city::kPavementWidth << " m)";
            Fail(field, s.str());
        }
        // Being near a road is not enough: that road could belong to a network cut off from the
        // starting point.
        if (!ShortestRoadRoute(town, {from.x, from.z}, at))
            Fail(field, "no road leads there from " + fromName);
    }

private:
    const std::string& file_;
    int mission_;
};

}  // namespace

// Heading is in degrees about the vertical axis. It must agree with Forward: turning +Z by this
// rotation gives the same direction.
glm::quat PlacePoint::Rotation() const {
    return glm::angleAxis(glm::radians(heading), glm::vec3(0.0f, 1.0f, 0.0f));
}

// Heading 0 gives (0, 0, 1) and heading 90 gives (1, 0, 0), so the result is a level unit vector.
glm::vec3 PlacePoint::Forward() const {
    const float a = glm::radians(heading);
    return {std::sin(a), 0.0f, std::cos(a)};
}

std::string MissionLayoutPath() { return AssetPath("missions.json"); }

MissionTable ParseMissionLayouts(const std::string& jsonText, const std::string& fileName) {
    const json missions = data_file::ParseListOr<MissionDataError>(jsonText, fileName, "missions");

    MissionTable table;
    table.file = fileName;
    const int count = static_cast<int>(missions.size());
    for (int i = 0; i < count; ++i) {
        // Tested inside the loop, so faults in the expected entries are reported before a surplus
        // one.
        if (i >= kMissionCount)
            MissionReader(fileName, i).Fail("entry", "unexpected: the game has " + std::to_string(kMissionCount) +
                                                         " missions, 0 to " + std::to_string(kMissionCount - 1));
        table.missions.push_back(MissionReader(fileName, i).Read(missions[i]));
    }
    // The count is also the index of the first absent entry: a file with 3 missions is reported at
    // mission 3. Past this point the table holds exactly kMissionCount layouts, indexed by mission
    // number.
    if (count < kMissionCount)
        MissionReader(fileName, count)
            .Fail("entry", "missing: the file has " + std::to_string(count) + " missions, the game needs " +
                               std::to_string(kMissionCount));
    return table;
}

// The path doubles as the file name shown in error messages.
MissionTable LoadMissionLayouts(const std::string& path) {
    return ParseMissionLayouts(data_file::ReadTextOr<MissionDataError>(path, "the mission file"), path);
}

const MissionTable& ShippedMissionLayouts() {
    // If loading throws, the static stays uninitialised and the next call tries again. After a
    // success, later edits to the file are not picked up while the program runs.
    static const MissionTable table = LoadMissionLayouts(MissionLayoutPath());
    return table;
}

}  // namespace hh
