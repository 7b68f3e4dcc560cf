// The radar minimap as the player reads it: where the dots and the zone square sit
// around the truck's arrow, how they fade and vanish with distance, and that nothing
// is drawn outside the map square.

#include "game/maps/radar_minimap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/autopilot/autopilot_session.h"
#include "game/world/city_map.h"
#include "tests/core/engine_fixture.h"

namespace hh {
namespace {

const glm::vec2 kCanvas{1280.0f, 720.0f};

glm::quat Heading(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }

// A piece of the map as drawn: its centre relative to the map's centre, its size and
// its turn about the screen axis.
struct Piece {
    GameObject* object = nullptr;
    glm::vec2 centre{0.0f};
    glm::vec2 size{0.0f};
    float angle = 0.0f;
    float alpha = 1.0f;

    std::vector<glm::vec2> Corners() const {
        const glm::vec2 h = 0.5f * size;
        const float c = std::cos(angle), s = std::sin(angle);
        std::vector<glm::vec2> out;
        for (glm::vec2 k : {glm::vec2(-h.x, -h.y), glm::vec2(h.x, -h.y), glm::vec2(h.x, h.y), glm::vec2(-h.x, h.y)})
            out.push_back(centre + glm::vec2(c * k.x - s * k.y, s * k.x + c * k.y));
        return out;
    }
    // Whether the map point `p` is inside the turned rectangle.
    bool Covers(glm::vec2 p) const {
        const glm::vec2 d = p - centre;
        const float c = std::cos(angle), s = std::sin(angle);
        const glm::vec2 local{c * d.x + s * d.y, -s * d.x + c * d.y};
        return std::abs(local.x) <= 0.5f * size.x && std::abs(local.y) <= 0.5f * size.y;
    }
};

class RadarMinimapTest : public test::SceneWithClock {
protected:
    RadarMinimapTest() {
        engine.RegisterScene("GamePlay", [this](Scene& s) {
            radar = Handle<RadarMinimap>(BuildRadarMinimap(s));
            GameObject& zoneObject = s.CreateObject("ParkingPoint");
            zoneObject.localPosition = {0.0f, 0.0f, 1000.0f};
            zone = Handle<GameObject>(zoneObject);
        });
        engine.LoadScene("GamePlay");
    }

    GameObject& AddTruck(glm::vec3 at, float heading) {
        GameObject& go = engine.ActiveScene().CreateObject("Voltrak1(Clone)");
        go.tag = "Truck";
        go.localPosition = at;
        go.localRotation = Heading(heading);
        truck = Handle<GameObject>(go);
        return go;
    }
    // A trailer as the missions make it: the hitch point is a tagged child of the root.
    GameObject& AddTrailer(glm::vec3 hitchAt) {
        GameObject& root = engine.ActiveScene().CreateObject("Trailer(Clone)");
        root.localPosition = hitchAt;
        root.CreateChild("HitchPoint").tag = "TrailerConnector";
        return root;
    }
    GameObject& Map() const { return *radar->gameObject().FindChild("Map"); }
    float Half() const { return 0.5f * radar->mapSize; }
    float UnitsPerMetre() const { return Half() / radar->radarDistance; }

    Piece Read(GameObject& go) const {
        const glm::vec2 mapCentre = Map().GetComponent<RectTransform>()->WorldRect(kCanvas).Center();
        const UiRect r = go.GetComponent<RectTransform>()->WorldRect(kCanvas);
        Piece p;
        p.object = &go;
        p.centre = r.Center() - mapCentre;
        p.size = r.Size();
        p.angle = glm::eulerAngles(go.Rotation()).z;
        p.alpha = go.GetComponent<Image>()->color.a;
        return p;
    }
    // The shown pieces under the map's layer `layer`.
    std::vector<Piece> Shown(const char* layer) const {
        std::vector<Piece> out;
        for (const auto& child : Map().FindChild(layer)->Children())
            if (child->ActiveInHierarchy()) out.push_back(Read(*child));
        return out;
    }
    GameObject& ZoneMarker() const { return *Map().FindChild("DeliveryZone"); }
    GameObject& TruckMarker() const { return *Map().FindChild("Truck"); }

    Handle<RadarMinimap> radar;
    Handle<GameObject> zone;
    Handle<GameObject> truck;
};

// The map turns with the truck: whatever way it faces, a trailer ahead is straight up
// from the arrow and one on its right is to the right.
TEST_F(RadarMinimapTest, TrailerAheadIsStraightUpAndOneOnTheRightIsRightWhicheverWayTheTruckFaces) {
    struct Case {
        float heading;
        glm::vec3 ahead;  // 50 m in front of a truck at (0, 0, 0)
        glm::vec3 right;  // 30 m on its right
    };
    for (const Case& c : {Case{90.0f, {50, 0, 0}, {0, 0, -30}}, Case{0.0f, {0, 0, 50}, {30, 0, 0}},
                          Case{180.0f, {0, 0, -50}, {-30, 0, 0}}, Case{270.0f, {-50, 0, 0}, {0, 0, 30}}}) {
        SCOPED_TRACE(c.heading);
        engine.LoadScene("GamePlay");
        AddTruck({0.0f, 0.0f, 0.0f}, c.heading);
        AddTrailer(c.ahead + glm::vec3(0.0f, 1.2f, 0.0f));
        AddTrailer(c.right);
        StepFrames(2);

        const std::vector<Piece> dots = Shown("Trailers");
        ASSERT_EQ(dots.size(), 2u);
        const float k = UnitsPerMetre();
        const Piece& up = dots[0].centre.y > dots[1].centre.y ? dots[0] : dots[1];
        const Piece& side = dots[0].centre.y > dots[1].centre.y ? dots[1] : dots[0];
        EXPECT_NEAR(up.centre.x, 0.0f, 0.01f);
        EXPECT_NEAR(up.centre.y, 50.0f * k, 0.01f);
        EXPECT_NEAR(side.centre.x, 30.0f * k, 0.01f);
        EXPECT_NEAR(side.centre.y, 0.0f, 0.01f);
        EXPECT_FLOAT_EQ(up.alpha, 1.0f);

        // The arrow stays at the centre, unturned.
        ASSERT_TRUE(TruckMarker().ActiveInHierarchy());
        EXPECT_NEAR(glm::length(Read(TruckMarker()).centre), 0.0f, 0.01f);
    }
}

TEST_F(RadarMinimapTest, TrailerBeyondRangeIsHiddenWhileTheZoneStaysPinnedOnTheRimInItsDirection) {
    AddTruck({0.0f, 0.0f, 0.0f}, 0.0f);  // facing north, east on its right
    AddTrailer({0.0f, 0.0f, radar->radarDistance + 5.0f});
    zone->localPosition = {-400.0f, 0.0f, 300.0f};  // far ahead on the left
    StepFrames(2);

    EXPECT_TRUE(Shown("Trailers").empty());
    ASSERT_TRUE(ZoneMarker().ActiveInHierarchy());
    const Piece pinned = Read(ZoneMarker());
    // On the rim: its outer edge at the square's side, the whole square inside the map.
    const float reach = std::max(std::abs(pinned.centre.x), std::abs(pinned.centre.y)) + 0.5f * pinned.size.x;
    EXPECT_NEAR(reach, Half(), 0.01f);
    EXPECT_NEAR(std::atan2(pinned.centre.y, pinned.centre.x), std::atan2(300.0f, -400.0f), 1e-3f);

    // Behind the truck once it turns round: the rim below.
    truck->localRotation = Heading(180.0f);
    StepFrames(1);
    const Piece behind = Read(ZoneMarker());
    EXPECT_NEAR(std::atan2(behind.centre.y, behind.centre.x), std::atan2(-300.0f, 400.0f), 1e-3f);

    // Close by, the zone is drawn where it is, like any marker.
    zone->localPosition = {0.0f, 0.0f, -40.0f};
    StepFrames(1);
    const Piece near = Read(ZoneMarker());
    EXPECT_NEAR(near.centre.x, 0.0f, 0.01f);
    EXPECT_NEAR(near.centre.y, 40.0f * UnitsPerMetre(), 0.01f);
}

TEST_F(RadarMinimapTest, DotsFadeOverTheOuterBandOfTheRange) {
    GameObject& cab = AddTruck({0.0f, 0.0f, 0.0f}, 0.0f);
    const float range = radar->radarDistance;
    const float fadeFrom = radar->fadeStart * range;
    // Each trailer in a direction of its own, so the dots tell which is which.
    struct Case {
        glm::vec2 direction;
        float distance;
        float alpha;  // < 0: no dot
    };
    const Case cases[] = {
        {{1, 0}, 0.5f * fadeFrom, 1.0f},
        {{0, 1}, fadeFrom, 1.0f},
        {{-1, 0}, 0.5f * (fadeFrom + range), 0.5f},
        {{0, -1}, range - 0.1f * (range - fadeFrom), 0.1f},
        {{0.6f, 0.8f}, range + 1.0f, -1.0f},
    };
    for (const Case& c : cases) AddTrailer(glm::vec3(c.direction.x, 0.0f, c.direction.y) * c.distance);
    // The hitched trailer hangs under the truck and has no dot of its own.
    GameObject& hitched = AddTrailer({0.0f, 0.0f, -8.0f});
    hitched.SetParent(&cab, true);
    StepFrames(2);

    const std::vector<Piece> dots = Shown("Trailers");
    EXPECT_EQ(dots.size(), 4u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        const Piece* found = nullptr;
        for (const Piece& d : dots)
            if (glm::length(glm::normalize(d.centre) - c.direction) < 1e-3f) found = &d;
        if (c.alpha < 0.0f) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_NEAR(found->alpha, c.alpha, 1e-3f);
    }

    // Driving towards a fading trailer brings it back to full strength.
    cab.localPosition = {-0.5f * (fadeFrom + range) + 10.0f, 0.0f, 0.0f};
    StepFrames(1);
    bool full = false;
    for (const Piece& d : Shown("Trailers"))
        if (d.centre.x < 0.0f && std::abs(d.centre.y) < 0.01f) full = d.alpha == 1.0f;
    EXPECT_TRUE(full);
}

// The interface has no masks: every road piece and lake strip must lie wholly inside
// the map square, and still reach its edge where the road or the lake goes on.
TEST_F(RadarMinimapTest, RoadsAndLakeAreCutToTheMapSquare) {
    struct Pose {
        glm::vec3 at;
        float heading;
        bool onRoad;  // the truck stands on a road: a road piece lies under the arrow
    };
    const Pose poses[] = {
        {{0.0f, 0.0f, 0.0f}, 0.0f, true},          // a crossing in the middle of town
        {{-180.0f, 0.0f, 0.0f}, 30.0f, true},      // on an east-west road, turned
        {{-180.0f, 0.0f, -180.0f}, 45.0f, false},  // in the middle of a block
        {{250.0f, 0.0f, 40.0f}, 123.0f, false},    // by the lake, turned
    };
    const float half = Half();
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.heading);
        if (!truck) AddTruck(pose.at, pose.heading);
        truck->localPosition = pose.at;
        truck->localRotation = Heading(pose.heading);
        StepFrames(1);

        const std::vector<Piece> roads = Shown("Roads");
        ASSERT_FALSE(roads.empty());
        float furthest = 0.0f;
        bool underArrow = false;
        for (const Piece& road : roads) {
            for (glm::vec2 corner : road.Corners()) {
                EXPECT_LE(std::abs(corner.x), half + 1e-3f);
                EXPECT_LE(std::abs(corner.y), half + 1e-3f);
                furthest = std::max({furthest, std::abs(corner.x), std::abs(corner.y)});
            }
            underArrow = underArrow || road.Covers(glm::vec2(0.0f));
        }
        EXPECT_NEAR(furthest, half, 0.01f);
        EXPECT_EQ(underArrow, pose.onRoad);
    }

    // By the lake (its shore at x = 300, 50 m east of the truck) the water shows, cut
    // the same way, and where the lake is.
    const std::vector<Piece> lake = Shown("Lake");
    ASSERT_FALSE(lake.empty());
    for (const Piece& strip : lake)
        for (glm::vec2 corner : strip.Corners()) {
            EXPECT_LE(std::abs(corner.x), half + 1e-3f);
            EXPECT_LE(std::abs(corner.y), half + 1e-3f);
        }
    // A point 20 m into the lake and one 20 m short of it, as the map shows them.
    const float k = UnitsPerMetre();
    auto toMap = [&](glm::vec2 world) {
        const glm::vec3 f = truck->Forward();
        const glm::vec2 fw = glm::normalize(glm::vec2(f.x, f.z));
        const glm::vec2 rt(fw.y, -fw.x);
        const glm::vec2 r = world - glm::vec2(250.0f, 40.0f);
        return glm::vec2(glm::dot(r, rt), glm::dot(r, fw)) * k;
    };
    auto water = [&](glm::vec2 p) {
        for (const Piece& strip : lake)
            if (strip.Covers(p)) return true;
        return false;
    };
    EXPECT_TRUE(water(toMap({320.0f, 40.0f})));
    EXPECT_FALSE(water(toMap({280.0f, 40.0f})));
}

TEST_F(RadarMinimapTest, FollowsATruckThatArrivesLateAndTrailersThatChange) {
    GameObject& first = AddTrailer({0.0f, 0.0f, 40.0f});
    StepFrames(3);
    EXPECT_FALSE(TruckMarker().ActiveInHierarchy());
    EXPECT_TRUE(Shown("Trailers").empty());
    EXPECT_TRUE(Shown("Roads").empty());

    // The controller makes the truck at scene start: the next frame finds it.
    AddTruck({0.0f, 0.0f, 0.0f}, 0.0f);
    StepFrames(1);
    EXPECT_TRUE(TruckMarker().ActiveInHierarchy());
    ASSERT_EQ(Shown("Trailers").size(), 1u);

    // A mission change: the old trailers go and new ones stand elsewhere. The lost
    // handle brings a new look at once, well within the periodic one.
    engine.Destroy(first);
    AddTrailer({-40.0f, 0.0f, 0.0f});
    StepFrames(3);
    std::vector<Piece> dots = Shown("Trailers");
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_LT(dots[0].centre.x, 0.0f);

    // A trailer that simply appears shows within the periodic look.
    AddTrailer({40.0f, 0.0f, 0.0f});
    StepFrames(int(radar->rescanInterval / test::kFrame) + 2);
    EXPECT_EQ(Shown("Trailers").size(), 2u);
}

// The game's own scene: the radar is there, on top of the driving controls and under
// the panels, and shows the truck, the mission's trailers and the zone.
TEST(RadarInGamePlayScene, ShowsTheTruckTheTrailersAndTheZone) {
    DebugLog::SetEcho(false);
    AutopilotSession session{""};
    session.LoadMission(0);
    for (int i = 0; i < 10; ++i) session.GetEngine().Step(test::kFrame);
    GameObject* radarObject = session.GetEngine().Find(RadarMinimap::kObjectName);
    ASSERT_NE(radarObject, nullptr);
    GameObject& map = *radarObject->FindChild("Map");
    EXPECT_TRUE(map.FindChild("Truck")->ActiveInHierarchy());
    EXPECT_TRUE(map.FindChild("DeliveryZone")->ActiveInHierarchy());
    int dots = 0;
    for (const auto& child : map.FindChild("Trailers")->Children()) dots += child->ActiveInHierarchy() ? 1 : 0;
    EXPECT_GE(dots, 1);
    const Canvas* canvas = radarObject->GetComponentInParent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    bool panels = false, controls = false;  // both canvases are there to be compared with
    for (const Canvas* other : session.GetEngine().ActiveScene().FindObjectsOfType<Canvas>()) {
        if (other->gameObject().name == "GameplayCanvas") {
            panels = true;
            EXPECT_LT(canvas->sortingOrder, other->sortingOrder);
        }
        if (other->gameObject().name == "VehicleControlsCanvas") {
            controls = true;
            EXPECT_GT(canvas->sortingOrder, other->sortingOrder);
        }
    }
    EXPECT_TRUE(panels) << "no GameplayCanvas in the scene";
    EXPECT_TRUE(controls) << "no VehicleControlsCanvas in the scene";
}

}  // namespace
}  // namespace hh
