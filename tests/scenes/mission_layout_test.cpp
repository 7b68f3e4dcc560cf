#include "game/scenes/mission_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "game/autopilot/road_planner.h"
#include "game/world/city_map.h"
#include "game/scenes/rig_models.h"

namespace hh {
namespace {

using nlohmann::json;

// Reads the raw file without going through the loader, which gives the tests an independent source
// to compare with. A file that cannot be opened leaves the text empty, and json::parse then
// throws.
json ShippedJson() {
    std::ifstream in(MissionLayoutPath());
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// Turns the document back into text so that it passes through the parser like a real file. A
// document that loads without complaint returns a marker string, which then shows up as a plain
// mismatch. Exceptions of other types are not caught and fail the test.
std::string ErrorOf(const json& doc) {
    try {
        ParseMissionLayouts(doc.dump(), "missions.json");
    } catch (const MissionDataError& e) {
        return e.what();
    }
    return "(no error)";
}

// ---- the loader -------------------------------------------------------------------------

TEST(MissionLayoutFile, ShippedFileReadsFifteenMissions) {
    const MissionTable& t = ShippedMissionLayouts();
    ASSERT_EQ(t.missions.size(), size_t(kMissionCount));
    // The expected values come from the raw JSON, not from literals, so the missions can be
    // retuned freely. Reading trailer 2 for the reward and trailer 1 for the position also catches
    // entries stored in the wrong order.
    const MissionLayout& m0 = t.missions[0];
    const json first = ShippedJson()["missions"][0];
    EXPECT_EQ(m0.minutes, first["timeLimit"]["minutes"].get<int>());
    EXPECT_EQ(m0.seconds, first["timeLimit"]["seconds"].get<int>());
    EXPECT_EQ(m0.trailers[2].reward, first["trailers"][2]["reward"].get<int>());
    EXPECT_FLOAT_EQ(m0.trailers[1].place.position.x, first["trailers"][1]["position"][0].get<float>());
    EXPECT_FLOAT_EQ(m0.delivery.heading, first["delivery"]["heading"].get<float>());
}

// Fixes the heading convention: degrees turning from +z towards +x. Forward() and Rotation() must
// agree, because one serves the road checks and the other turns a whole body.
TEST(MissionLayoutFile, HeadingNinetyFacesEast) {
    PlacePoint p;
    p.heading = 90.0f;
    EXPECT_NEAR(p.Forward().x, 1.0f, 1e-6f);
    EXPECT_NEAR((p.Rotation() * glm::vec3(0, 0, 1)).x, 1.0f, 1e-6f);
}

// One way to damage the file. The description also becomes the test's name, so it must be unique
// and hold only letters, digits and spaces.
struct BadFile {
    const char* what;
    std::function<void(json&)> spoil;
    const char* message;  // the whole line the player sees
};

class MissionLayoutErrors : public ::testing::TestWithParam<BadFile> {};

// The JSON is read anew for each case, so one case's damage never reaches the next. The message is
// compared whole, and rewording an error in the loader means updating it here.
TEST_P(MissionLayoutErrors, NameFileMissionAndField) {
    json doc = ShippedJson();
    GetParam().spoil(doc);
    EXPECT_EQ(ErrorOf(doc), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissionLayoutErrors,
    ::testing::Values(
        BadFile{"missing reward", [](json& d) { d["missions"][4]["trailers"][1].erase("reward"); },
                "missions.json: mission 4: trailers[1].reward: missing"},
        BadFile{"reward as text", [](json& d) { d["missions"][2]["trailers"][0]["reward"] = "900"; },
                "missions.json: mission 2: trailers[0].reward: expected an integer, found a string"},
        BadFile{"fractional minutes", [](json& d) { d["missions"][7]["timeLimit"]["minutes"] = 2.5; },
                "missions.json: mission 7: timeLimit.minutes: expected an integer, found a fractional number"},
        BadFile{"seconds out of range", [](json& d) { d["missions"][0]["timeLimit"]["seconds"] = 75; },
                "missions.json: mission 0: timeLimit.seconds: 75 is outside 0..59"},
        BadFile{"short position", [](json& d) { d["missions"][9]["delivery"]["position"] = json::array({1, 2}); },
                "missions.json: mission 9: delivery.position: expected an array of 3 numbers [x, y, z], found an "
                "array of 2"},
        BadFile{"text in a position",
                [](json& d) { d["missions"][3]["truckSpawn"]["position"][2] = "north"; },
                "missions.json: mission 3: truckSpawn.position[2]: expected a number, found a string"},
        BadFile{"missing heading", [](json& d) { d["missions"][11]["truckSpawn"].erase("heading"); },
                "missions.json: mission 11: truckSpawn.heading: missing"},
        BadFile{"two trailers", [](json& d) { d["missions"][5]["trailers"].erase(2); },
                "missions.json: mission 5: trailers: expected an array of 3 trailer start points, found an array "
                "of 2"},
        BadFile{"misspelt field",
                [](json& d) {
                    auto& t = d["missions"][6]["trailers"][2];
                    t["rewrad"] = t["reward"];
                    t.erase("reward");
                },
                "missions.json: mission 6: trailers[2].rewrad: unknown field"},
        BadFile{"missing mission", [](json& d) { d["missions"].erase(14); },
                "missions.json: mission 14: entry: missing: the file has 14 missions, the game needs 15"},
        BadFile{"a mission too many", [](json& d) { d["missions"].push_back(d["missions"][0]); },
                "missions.json: mission 15: entry: unexpected: the game has 15 missions, 0 to 14"},
        // Inside a block of buildings, and out in the fields past the town's last road.
        BadFile{"trailer where no road reaches",
                [](json& d) { d["missions"][8]["trailers"][2]["position"] = json::array({-180, 1.2, -180}); },
                "missions.json: mission 8: trailers[2].position: (-180.0, -180.0) lies 51.0 m beyond the nearest "
                "road's kerb, where no road reaches it (at most 5.0 m)"},
        BadFile{"delivery where no road reaches",
                [](json& d) { d["missions"][12]["delivery"]["position"] = json::array({-240, 0, 300}); },
                "missions.json: mission 12: delivery.position: (-240.0, 300.0) lies 51.0 m beyond the nearest "
                "road's kerb, where no road reaches it (at most 5.0 m)"},
        BadFile{"no time at all",
                [](json& d) { d["missions"][1]["timeLimit"] = {{"minutes", 0}, {"seconds", 0}}; },
                "missions.json: mission 1: timeLimit: a limit of 00:00 fails at the first hitch"}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST(MissionLayoutFile, UnreadableFilesNameTheFile) {
    EXPECT_EQ(ErrorOf(json::array()), "missions.json: expected an object with \"missions\"");
    try {
        ParseMissionLayouts("{ \"missions\": [", "missions.json");
        // Reached only if the parser returned normally, so a broken file that is accepted fails
        // the test instead of passing unnoticed.
        FAIL();
    } catch (const MissionDataError& e) {
        // rfind with position 0 can match only at the start, which makes this a prefix test. What
        // follows the prefix is left open, so the JSON library's own wording is not tied down.
        EXPECT_EQ(std::string(e.what()).rfind("missions.json: not valid JSON", 0), 0u) << e.what();
    }
    try {
        LoadMissionLayouts("/nonexistent/missions.json");
        FAIL();
    } catch (const MissionDataError& e) {
        EXPECT_STREQ(e.what(), "/nonexistent/missions.json: cannot open the mission file");
    }
}

// ---- the shipped layout: places a player can drive to -----------------------------------

glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

// Every trailer stands on a shoulder with room to pull in ahead of it and back on,
// every delivery place can be pulled into and out of, and no trailer of a mission
// blocks the shoulder another needs.
TEST(MissionLayoutFile, EveryPlaceSitsOnARoadShoulderWithRoomToManoeuvre) {
    const MissionTable& t = ShippedMissionLayouts();
    for (int m = 0; m < kMissionCount; ++m) {
        const MissionLayout& ms = t.missions[size_t(m)];
        SCOPED_TRACE("mission " + std::to_string(m));
        // LocateOnRoad needs the facing as well as the position. Its result gives the road as an
        // ordered from/to pair, the distance along it and the sideways offset from it.
        const auto spawn = autopilot::LocateOnRoad(Flat(ms.truckSpawn.position), Flat(ms.truckSpawn.Forward()));
        ASSERT_TRUE(spawn);
        // The truck starts in the driving lane, while the delivery place and the trailers below
        // must lie in the shoulder lane.
        EXPECT_NEAR(spawn->offset, city::kDriveLane, 0.1f);
        EXPECT_GE(spawn->along, 15.0f);

        const auto zone = autopilot::LocateOnRoad(Flat(ms.delivery.position), Flat(ms.delivery.Forward()));
        ASSERT_TRUE(zone);
        EXPECT_NEAR(zone->offset, city::kShoulderLane, 0.1f);
        EXPECT_GE(zone->along, 52.0f);
        EXPECT_LE(zone->along, 74.0f);

        for (int i = 0; i < kTrailersPerMission; ++i) {
            SCOPED_TRACE("trailer " + std::to_string(i));
            // The place marks the hitch point, not the middle of the trailer. The body reaches
            // kTrailerLength back from it, which is why the ground check below starts at a
            // negative distance.
            const PlacePoint& p = ms.trailers[size_t(i)].place;
            EXPECT_NEAR(p.position.y, kTrailerHitchHeight, 0.1f);
            const auto at = autopilot::LocateOnRoad(Flat(p.position), Flat(p.Forward()));
            ASSERT_TRUE(at);
            EXPECT_NEAR(at->offset, city::kShoulderLane, 0.1f);
            EXPECT_GE(at->along, 30.0f);  // clear of rigs cutting the corner behind it
            EXPECT_LE(at->along, 75.0f);  // room ahead to line up and to pull out
            // The body behind the hitch and the line-up run ahead of it are open ground.
            for (float s = -kTrailerLength; s <= 30.0f; s += 2.0f)
                EXPECT_TRUE(city::IsOpenGround(Flat(p.position + p.Forward() * s), 1.5f)) << s;
            // Both ends must match for two places to share a shoulder; sharing just one crossing
            // is allowed.
            EXPECT_FALSE(at->from == zone->from && at->to == zone->to) << "trailer on the delivery shoulder";
            // Starting at i + 1 compares each pair once: 0 with 1, 0 with 2, then 1 with 2.
            for (int j = i + 1; j < kTrailersPerMission; ++j) {
                const PlacePoint& q = ms.trailers[size_t(j)].place;
                const auto other = autopilot::LocateOnRoad(Flat(q.position), Flat(q.Forward()));
                ASSERT_TRUE(other);
                EXPECT_FALSE(at->from == other->from && at->to == other->to) << "shared with trailer " << j;
            }
        }
    }
}

// After a delivery the truck stays on the delivery shoulder while the next mission's
// trailers appear: none may appear on it, or on the shoulder it pulls out along.
TEST(MissionLayoutFile, NextMissionsTrailersLeaveTheDeliveredTruckRoomToPullOut) {
    const MissionTable& t = ShippedMissionLayouts();
    // Starts at 1 because each mission is compared with the delivery place of the one before it,
    // and mission 0 has none.
    for (int m = 1; m < kMissionCount; ++m) {
        SCOPED_TRACE("mission " + std::to_string(m));
        const PlacePoint& zone = t.missions[size_t(m - 1)].delivery;
        const auto z = autopilot::LocateOnRoad(Flat(zone.position), Flat(zone.Forward()));
        ASSERT_TRUE(z);
        for (const TrailerStart& trailer : t.missions[size_t(m)].trailers) {
            const auto at = autopilot::LocateOnRoad(Flat(trailer.place.position), Flat(trailer.place.Forward()));
            ASSERT_TRUE(at);
            if (at->from != z->from || at->to != z->to) continue;
            // The rig stood over [zone - 12, zone + 12]; the truck pulls out within 35 m.
            const float bodyFrom = at->along - kTrailerLength, bodyTo = at->along;
            // The trailer's body must end before the kept-free stretch or begin after it. With a
            // delivery at 60 the stretch is 48 to 95: a hitch at 40 passes, since the whole body
            // lies behind 48, while one at 70 fails.
            EXPECT_TRUE(bodyTo < z->along - 12.0f || bodyFrom > z->along + 35.0f)
                << "trailer at " << at->along << " m, delivery at " << z->along << " m";
        }
    }
}

// The truck must be able to reach each trailer's line-up point and tow it to the zone.
TEST(MissionLayoutFile, EveryTrailerHasARouteToItsLineUpAndToTheDelivery) {
    const MissionTable& t = ShippedMissionLayouts();
    for (int m = 0; m < kMissionCount; ++m) {
        const MissionLayout& ms = t.missions[size_t(m)];
        for (int i = 0; i < kTrailersPerMission; ++i) {
            SCOPED_TRACE("mission " + std::to_string(m) + " trailer " + std::to_string(i));
            const PlacePoint& p = ms.trailers[size_t(i)].place;
            autopilot::PathGoal lineUp;
            lineUp.direction = Flat(p.Forward());
            // The goal lies 22 ahead of the hitch in the trailer's own direction, so the direction
            // must be set first. A trailer at (100, 40) facing +x gives (122, 40).
            lineUp.position = Flat(p.position) + lineUp.direction * 22.0f;
            EXPECT_TRUE(autopilot::PlanPath(Flat(ms.truckSpawn.position), Flat(ms.truckSpawn.Forward()), lineUp));
            autopilot::PathGoal zone;
            zone.direction = Flat(ms.delivery.Forward());
            // The goal is set 5 beyond the delivery point, in the direction the delivery place
            // faces. The reward test below uses the same goal, so both judge the same tow.
            zone.position = Flat(ms.delivery.position) + zone.direction * 5.0f;
            EXPECT_TRUE(autopilot::PlanPath(Flat(p.position), lineUp.direction, zone));
        }
    }
}

// Game seconds the autopilot takes from the hitch to the delivery for each trailer of
// each mission (the trailer forced, time to spare; the slowest of three starts), as
// assets/generate_missions.py records them. Re-measure both after moving a place or changing how the rigs drive.
constexpr float kAutopilotTowSeconds[kMissionCount][kTrailersPerMission] = {
    {39.3f, 125.4f, 76.4f},
    {65.6f, 52.3f, 75.6f},
    {58.7f, 68.3f, 123.4f},
    {57.6f, 71.8f, 113.3f},
    {57.8f, 103.6f, 73.3f},
    {106.6f, 73.3f, 95.0f},
    {94.8f, 73.4f, 131.1f},
    {95.4f, 120.6f, 83.8f},
    {90.4f, 150.8f, 130.1f},
    {88.3f, 151.4f, 109.6f},
    {116.4f, 141.9f, 120.4f},
    {135.4f, 116.0f, 142.5f},
    {128.8f, 117.8f, 147.1f},
    {130.3f, 127.5f, 148.1f},
    {133.3f, 140.0f, 63.0f},
};

// Every limit leaves a person time, whichever trailer they take: the autopilot's time
// half as long again and 40 s for the hitch and the bay, never less than 45 s over the
// autopilot's; and the levels ask for steadier driving as they go (less time for the
// slowest tow, against the autopilot's time for it).
TEST(MissionLayoutFile, EveryLimitLeavesAPersonTimeAndTheLevelsTighten) {
    const MissionTable& t = ShippedMissionLayouts();
    float previousRatio = std::numeric_limits<float>::max();
    for (int m = 0; m < kMissionCount; ++m) {
        SCOPED_TRACE("mission " + std::to_string(m));
        const MissionLayout& ms = t.missions[size_t(m)];
        const float limit = float(59 * ms.minutes + ms.seconds);  // a countdown minute lasts 59 s
        float slowest = 0.0f;
        for (float autopilot : kAutopilotTowSeconds[m]) {
            EXPECT_GE(limit, 1.5f * autopilot + 40.0f) << "a tow of " << autopilot << " s";
            EXPECT_GE(limit - autopilot, 45.0f) << "a tow of " << autopilot << " s";
            slowest = std::max(slowest, autopilot);
        }
        // Whole seconds of rounding may lift a ratio by up to a second's worth.
        const float ratio = limit / slowest;
        EXPECT_LE(ratio, previousRatio + 1.0f / slowest);
        previousRatio = ratio;
    }
}

// Longer tows pay more.
TEST(MissionLayoutFile, RewardsFollowTheTow) {
    const MissionTable& t = ShippedMissionLayouts();
    for (int m = 0; m < kMissionCount; ++m) {
        SCOPED_TRACE("mission " + std::to_string(m));
        const MissionLayout& ms = t.missions[size_t(m)];
        float tow[kTrailersPerMission];
        for (int i = 0; i < kTrailersPerMission; ++i) {
            const PlacePoint& p = ms.trailers[size_t(i)].place;
            autopilot::PathGoal zone;
            zone.direction = Flat(ms.delivery.Forward());
            zone.position = Flat(ms.delivery.position) + zone.direction * 5.0f;
            const auto plan = autopilot::PlanPath(Flat(p.position), Flat(p.Forward()), zone);
            ASSERT_TRUE(plan);
            tow[i] = plan->roadLength;
        }
        for (int i = 0; i < kTrailersPerMission; ++i)
            for (int j = 0; j < kTrailersPerMission; ++j) {
                if (tow[i] <= tow[j] + 20.0f) continue;
                EXPECT_GT(ms.trailers[size_t(i)].reward, ms.trailers[size_t(j)].reward)
                    << "trailer " << i << " tows " << tow[i] << " m, trailer " << j << " " << tow[j] << " m";
            }
    }
}

}  // namespace
}  // namespace hh
