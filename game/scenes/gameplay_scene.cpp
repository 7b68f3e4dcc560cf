#include "game/scenes/gameplay_scene.h"

// Sections: small scene components · ground and lake · roads · buildings and trees ·
// pedestrians · missions · the scene

#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/box_set_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text_mesh.h"
#include "game/dialogs/fuel_gauge.h"
#include "game/dialogs/time_game.h"
#include "game/gameplay/auto_quality_watch.h"
#include "game/gameplay/game_handler.h"
#include "game/gameplay/mission_handler.h"
#include "game/gameplay/parking_point.h"
#include "game/maps/radar_minimap.h"
#include "game/scenes/ambience_layout.h"
#include "game/scenes/driving_aids_layout.h"
#include "game/world/city_map.h"
#include "game/widgets/localized_label.h"
#include "game/scenes/gameplay_hud.h"
#include "game/scenes/town_edge.h"
#include "game/scenes/traffic_layout.h"
#include "game/scenes/world_models.h"
#include "game/state/sound_assets.h"
#include "game/maps/large_map.h"
#include "game/world/marker_spin.h"
#include "game/world/pavement_stroll.h"
#include "game/world/town_plan.h"
#include "vehiclekit/follow_camera.h"
#include "vehiclekit/vehicle_controls.h"

namespace hh {

namespace {

const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

glm::quat Heading(float degrees) { return glm::angleAxis(glm::radians(degrees), kUp); }

BoxCollider& AddBox(GameObject& go, const glm::vec3& size, const glm::vec3& centre, bool trigger = false) {
    return go.AddComponent<BoxCollider>([&](BoxCollider& b) {
        b.size = size;
        b.center = centre;
        b.isTrigger = trigger;
    });
}

// Kerbs, buildings, tree trunks and lamp posts never move and nothing asks which of
// them was hit, so they go into one static set of boxes: a single collider for the
// physics world to keep in step instead of a few hundred, and boxes that bodies meet
// far more cheaply than the same shapes as triangles.
class TownShapes {
public:
    // A box of `size` centred on `centre` in the space of `frame`'s world matrix.
    void Box(const glm::mat4& frame, const glm::vec3& size, const glm::vec3& centre) {
        boxes_.push_back(BoxSetCollider::In(frame, size, centre));
    }
    void AddTo(Scene& scene, const std::string& name) {
        GameObject& go = scene.CreateObject(name);
        go.AddComponent<BoxSetCollider>([&](BoxSetCollider& c) { c.boxes = std::move(boxes_); });
    }

private:
    std::vector<BoxSetCollider::Box> boxes_;
};

// The flat ground as a set of boxes with their tops at y = 0, tiled under each slab of
// ground: a crate resting on it is a box on a box, not a box on triangles. Bullet's
// convex tests lose precision against a box hundreds of metres long, and a shallow box
// lets a body that starts deep inside it (a truck set down on its roof) out through its
// underside: tiles of 50 m, 10 m deep.
constexpr float kGroundTile = 50.0f;
constexpr float kGroundDepth = 10.0f;

// ---- ground and lake ----------------------------------------------------------------

void BuildGroundAndLake(Scene& scene) {
    const float e = city::kGroundExtent;
    const city::Area lake = city::LakeArea();
    GameObject& ground = scene.CreateObject("Ground");
    // Four pieces of ground around the lake, at y = 0.
    struct Slab {
        glm::vec2 min, max;
    };
    const Slab slabs[] = {
        {{-e, -e}, {lake.min.x, e}},
        {{lake.max.x, -e}, {e, e}},
        {{lake.min.x, -e}, {lake.max.x, lake.min.y}},
        {{lake.min.x, lake.max.y}, {lake.max.x, e}},
    };
    TownShapes tiles;
    int n = 0;
    for (const Slab& s : slabs) {
        GameObject& piece = ground.CreateChild("Slab" + std::to_string(n++));
        const glm::vec2 c = 0.5f * (s.min + s.max);
        const glm::vec2 size = s.max - s.min;
        piece.localPosition = {c.x, 0.0f, c.y};
        BuildGround(piece, size);
        const int nx = std::max(1, int(std::ceil(size.x / kGroundTile)));
        const int nz = std::max(1, int(std::ceil(size.y / kGroundTile)));
        const glm::vec3 tile{size.x / float(nx), kGroundDepth, size.y / float(nz)};
        for (int j = 0; j < nz; ++j)
            for (int i = 0; i < nx; ++i)
                tiles.Box(glm::mat4(1.0f), tile,
                          {s.min.x + tile.x * (float(i) + 0.5f), -0.5f * kGroundDepth, s.min.y + tile.z * (float(j) + 0.5f)});
    }
    tiles.AddTo(scene, "GroundCollider");

    // The lake: a trigger over the whole water, a solid bed and a quay wall round it,
    // all tagged "Water" so entering or touching any of them ends the mission.
    GameObject& water = scene.CreateObject("Water");
    water.tag = "Water";
    const glm::vec2 c = 0.5f * (lake.min + lake.max);
    const glm::vec2 size = lake.max - lake.min;
    water.localPosition = {c.x, 0.0f, c.y};
    const float bed = -city::kLakeBedDepth;
    AddBox(water, {size.x, 1.5f - bed, size.y}, {0.0f, 0.5f * (1.5f + bed), 0.0f}, true);

    GameObject& bedObj = water.CreateChild("LakeBed");
    bedObj.tag = "Water";
    AddBox(bedObj, {size.x, 2.0f, size.y}, {0.0f, bed - 1.0f, 0.0f});
    GameObject& quay = water.CreateChild("Quay");
    quay.tag = "Water";
    const float wall = 0.5f, top = -0.05f;
    const float h = top - bed;
    AddBox(quay, {wall, h, size.y}, {-0.5f * (size.x - wall), bed + 0.5f * h, 0.0f});
    AddBox(quay, {wall, h, size.y}, {0.5f * (size.x - wall), bed + 0.5f * h, 0.0f});
    AddBox(quay, {size.x, h, wall}, {0.0f, bed + 0.5f * h, -0.5f * (size.y - wall)});
    AddBox(quay, {size.x, h, wall}, {0.0f, bed + 0.5f * h, 0.5f * (size.y - wall)});

    // Wind turbines on the far shore.
    GameObject& turbines = scene.CreateObject("WindTurbines");
    for (int i = 0; i < 3; ++i) {
        GameObject& turbine = turbines.CreateChild("WindTurbine" + std::to_string(i));
        turbine.localPosition = {lake.max.x + 70.0f, 0.0f, c.y - 0.3f * size.y + 0.3f * size.y * float(i)};
        turbine.localRotation = Heading(270.0f);  // rotor facing the town
        BuildWindTurbine(turbine, 38.0f + 4.0f * float(i));
    }

    BuildLakeWater(water);
}

// ---- roads --------------------------------------------------------------------------

// The roads leaving node `n`, as BuildJunction's leg bits (1 north, 2 east, 4 south, 8 west).
int JunctionLegs(int n) {
    int legs = 0;
    const glm::vec2 c = city::NodePosition(n);
    for (const city::RoadLink& link : city::RoadLinks()) {
        if (link.a != n && link.b != n) continue;
        const glm::vec2 d = city::NodePosition(link.a == n ? link.b : link.a) - c;
        legs |= std::abs(d.y) > std::abs(d.x) ? (d.y > 0.0f ? 1 : 4) : (d.x > 0.0f ? 2 : 8);
    }
    return legs;
}

void BuildRoads(Scene& scene, TownShapes& shapes) {
    GameObject& roads = scene.CreateObject("Roads");
    const float half = city::kRoadHalfWidth;
    for (int n = 0; n < city::NodeCount(); ++n) {
        GameObject& j = roads.CreateChild("Junction" + std::to_string(n));
        const glm::vec2 p = city::NodePosition(n);
        j.localPosition = {p.x, 0.0f, p.y};
        BuildJunction(j, 2.0f * half, JunctionLegs(n));
    }
    int k = 0;
    for (const city::RoadLink& link : city::RoadLinks()) {
        const glm::vec2 a = city::NodePosition(link.a), b = city::NodePosition(link.b);
        const float len = glm::length(b - a);
        const glm::vec2 d = (b - a) / len;
        const float heading = glm::degrees(std::atan2(d.x, d.y));
        GameObject& road = roads.CreateChild("Road" + std::to_string(k++));
        road.localPosition = glm::vec3(a.x, 0.0f, a.y) + glm::vec3(d.x, 0.0f, d.y) * half;
        road.localRotation = Heading(heading);
        BuildRoad(road, len - 2.0f * half, 2.0f * half, city::kPavementWidth);

        // Kerbs stop short of the crossings, so a rig cutting a corner rolls over flat
        // pavement instead of catching a kerb edge.
        const float kerbLen = len - 2.0f * city::kCornerOpening;
        const float mid = 0.5f * len - half;  // road-local z of the link's middle
        for (int side = -1; side <= 1; side += 2)
            shapes.Box(road.WorldMatrix(), {city::kKerbWidth, city::kKerbHeight, kerbLen},
                       {side * (half + 0.5f * city::kKerbWidth), 0.5f * city::kKerbHeight, mid});

        // Street lamps at the back of the pavements, a third along on one side and two
        // thirds along on the other.
        const float lampOffset = half + city::kPavementWidth - 0.6f;
        for (int side = -1; side <= 1; side += 2) {
            const float at = side < 0 ? len / 3.0f : 2.0f * len / 3.0f;
            GameObject& lamp = road.CreateChild("Lamp");
            lamp.localPosition = {side * lampOffset, 0.0f, at - half};
            lamp.localRotation = Heading(side < 0 ? 90.0f : 270.0f);  // facing the road
            BuildStreetLamp(lamp);
            shapes.Box(lamp.WorldMatrix(), {0.3f, 6.0f, 0.3f}, {0.0f, 3.0f, 0.0f});
        }
    }
}

// Guard rails on the lake shore (city::LakeGuardRails): solid, low, in the town's
// static set.
void BuildGuardRails(Scene& scene, TownShapes& shapes) {
    GameObject& rails = scene.CreateObject("GuardRails");
    int n = 0;
    for (const city::GuardRail& r : city::LakeGuardRails()) {
        const glm::vec2 d = r.b - r.a;
        const float len = glm::length(d);
        if (len < 0.5f) continue;
        GameObject& rail = rails.CreateChild("GuardRail" + std::to_string(n++));
        rail.localPosition = {r.a.x, 0.0f, r.a.y};
        rail.localRotation = Heading(glm::degrees(std::atan2(d.x, d.y)));
        BuildGuardRail(rail, len, city::kGuardRailHeight);
        // A metre thick behind the beam (on the water's side), so a rig at full speed
        // cannot pass through it in one step.
        shapes.Box(rail.WorldMatrix(), {1.0f, city::kGuardRailHeight, len},
                   {0.45f, 0.5f * city::kGuardRailHeight, 0.5f * len});
    }
}

// ---- buildings and trees ------------------------------------------------------------

void BuildTown(Scene& scene, TownShapes& shapes) {
    GameObject& town = scene.CreateObject("Buildings");
    int n = 0;
    for (const city::Building& b : city::Buildings()) {
        GameObject& go = town.CreateChild("Building" + std::to_string(n));
        go.localPosition = b.centre;
        // Fronts face the nearer road across the block.
        const float fx = std::fmod(b.centre.x - city::kGridOrigin, city::kSpacing) - 0.5f * city::kSpacing;
        const float fz = std::fmod(b.centre.z - city::kGridOrigin, city::kSpacing) - 0.5f * city::kSpacing;
        glm::vec3 size = b.size;
        if (std::abs(fx) > std::abs(fz)) {
            go.localRotation = Heading(fx > 0.0f ? 90.0f : 270.0f);
            std::swap(size.x, size.z);  // the model's own x runs along the front
        } else {
            go.localRotation = Heading(fz > 0.0f ? 0.0f : 180.0f);
        }
        const int style = b.style == 2 ? 4 + (n % 2) : b.style * 2 + (n % 2);
        BuildBuilding(go, size, style);
        shapes.Box(go.WorldMatrix(), size, {0.0f, 0.5f * size.y, 0.0f});
        ++n;
    }
    GameObject& trees = scene.CreateObject("Trees");
    n = 0;
    for (const city::Tree& t : city::Trees()) {
        GameObject& go = trees.CreateChild("Tree" + std::to_string(n));
        go.localPosition = {t.position.x, 0.0f, t.position.y};
        BuildTree(go, n % 3 == 2 ? 0 : n % 2, t.height);
        shapes.Box(go.WorldMatrix(), {0.6f, 3.0f, 0.6f}, {0.0f, 1.5f, 0.0f});
        ++n;
    }
}

// ---- pedestrians --------------------------------------------------------------------

void BuildPedestrians(Scene& scene) {
    GameObject& people = scene.CreateObject("Pedestrians");
    int n = 0;
    for (const city::PedestrianSpot& spot : city::PedestrianSpots()) {
        GameObject& p = people.CreateChild((spot.female ? "FemalePedestrian" : "Pedestrian") + std::to_string(n));
        p.tag = spot.female ? "FemalePedestrain" : "Pedestrain";
        p.localPosition = {spot.position.x, 0.0f, spot.position.y};
        p.localRotation = Heading(spot.heading);
        BuildPerson(p, spot.female, n);
        // Kinematic: the truck hits it and is not thrown about by it.
        p.AddComponent<RigidBody>([](RigidBody& rb) {
            rb.isKinematic = true;
            rb.useGravity = false;
            rb.mass = 70.0f;
        });
        AddBox(p, {0.6f, 1.8f, 0.5f}, {0.0f, 0.9f, 0.0f});
        p.AddComponent<PavementStroll>([&](PavementStroll& s) { s.length = spot.strollLength; });
        ++n;
    }
}

// ---- missions -----------------------------------------------------------------------

GameObject& BuildDeliveryZone(Scene& scene, const MissionTable& table) {
    GameObject& zone = scene.CreateObject(ParkingPoint::kObjectName);
    const PlacePoint& first = table.missions.front().delivery;
    zone.localPosition = first.position;
    zone.localRotation = first.Rotation();
    AddBox(zone, {kDeliveryZoneWidth, kDeliveryZoneHeight, kDeliveryZoneLength},
           {0.0f, 0.5f * kDeliveryZoneHeight, 0.0f}, true);
    // The zone scrolls the stripes of its own renderer; the marking's frame stays a child.
    GameObject& marking = zone.CreateChild("Marking");
    // The paint and the trigger are one size: a trailer standing on the paint is in.
    MeshRenderer& stripes = BuildDeliveryZoneMarking(marking, {kDeliveryZoneWidth, kDeliveryZoneLength});
    zone.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = stripes.mesh;
        r.material = stripes.material;
        r.castShadows = false;
    });
    stripes.SetEnabled(false);
    // The seconds left, beside the middle of the bay on its kerb side: clear of the rig
    // standing in it and of the trailer's own reward label, seen from behind the rig.
    GameObject& count = zone.CreateChild("Countdown");
    count.localPosition = {0.5f * kDeliveryZoneWidth + 1.5f, 3.5f, 0.0f};
    TextMesh& label = count.AddComponent<TextMesh>([](TextMesh& t) {
        t.text = "3";
        t.characterSize = 4.0f;
        t.color = glm::vec4(1.0f, 0.85f, 0.1f, 1.0f);
        t.backgroundColor = glm::vec4(0.0f, 0.0f, 0.0f, 0.6f);
    });
    count.SetActive(false);
    zone.AddComponent<ParkingPoint>([&](ParkingPoint& p) {
        p.baySize = {kDeliveryZoneWidth, kDeliveryZoneLength};
        p.countdownLabel = Handle<TextMesh>(label);
    });
    return zone;
}

void BuildArrow(GameObject& marker) {
    GameObject& arrow = marker.CreateChild("Arrow");
    MeshBuilder mb;
    const glm::vec4 colour{0.1f, 0.9f, 0.25f, 1.0f};
    mb.Cylinder({0.0f, 3.2f, 0.0f}, 0.45f, 3.5f, 1, 10, colour);
    mb.Push({0.0f, 1.5f, 0.0f}, glm::angleAxis(glm::radians(180.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    mb.Cone({0.0f, 0.0f, 0.0f}, 1.3f, 1.6f, 12, colour);
    mb.Pop();
    auto mesh = mb.Build();
    AttachMesh(arrow, "ArrowModel", mesh).GetComponent<MeshRenderer>()->castShadows = false;
    arrow.AddComponent<MarkerSpin>();
}

std::vector<Handle<GameObject>> BuildMissions(Scene& scene, const MissionTable& table) {
    GameObject& root = scene.CreateObject("Missions");
    std::vector<Handle<GameObject>> missions;
    for (int m = 0; m < int(table.missions.size()); ++m) {
        const MissionLayout& layout = table.missions[size_t(m)];
        GameObject& mission = root.CreateChild("Mission" + std::to_string(m));
        GameObject& places = mission.CreateChild("Places");  // child 0
        GameObject& marker = mission.CreateChild("HitchedMarker");  // child 1: shown on hitching
        std::vector<Handle<GameObject>> starts;
        std::vector<int32_t> rewards;
        for (int i = 0; i < kTrailersPerMission; ++i) {
            GameObject& s = places.CreateChild("TrailerStart" + std::to_string(i));
            s.localPosition = layout.trailers[size_t(i)].place.position;
            s.localRotation = layout.trailers[size_t(i)].place.Rotation();
            starts.emplace_back(s);
            rewards.push_back(layout.trailers[size_t(i)].reward);
        }
        GameObject& end = places.CreateChild("DeliveryPlace");
        end.localPosition = layout.delivery.position;
        end.localRotation = layout.delivery.Rotation();

        marker.localPosition = layout.delivery.position + kUp * 9.0f;
        BuildArrow(marker);
        marker.SetActive(false);

        mission.AddComponent<MissionHandler>([&](MissionHandler& h) {
            h.minutes = layout.minutes;
            h.seconds = layout.seconds;
            h.startingTrailerPositions = starts;
            h.trailerRewards = rewards;
            h.endingPosition = Handle<GameObject>(end);
        });
        mission.SetActive(false);
        missions.emplace_back(mission);
    }
    return missions;
}

std::vector<Handle<GameObject>> BuildSpawnPoints(Scene& scene, const MissionTable& table) {
    GameObject& root = scene.CreateObject("SpawnPoints");
    std::vector<Handle<GameObject>> points;
    for (int m = 0; m < int(table.missions.size()); ++m) {
        GameObject& p = root.CreateChild("TruckSpawn" + std::to_string(m));
        p.localPosition = table.missions[size_t(m)].truckSpawn.position;
        p.localRotation = table.missions[size_t(m)].truckSpawn.Rotation();
        points.emplace_back(p);
    }
    return points;
}

}  // namespace

// ---- the scene ----------------------------------------------------------------------

void BuildGamePlayScene(Scene& scene) { BuildGamePlayScene(scene, ShippedMissionLayouts()); }

void BuildGamePlayScene(Scene& scene, const MissionTable& table) {
    GameObject& sky = scene.CreateObject("Sky");
    sky.AddComponent<Environment>();
    BuildSkyDome(sky);
    GameObject& sun = scene.CreateObject("Sun");
    sun.localRotation = Heading(35.0f) * glm::angleAxis(glm::radians(50.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    sun.AddComponent<Light>();

    BuildGroundAndLake(scene);
    TownShapes shapes;
    BuildRoads(scene, shapes);
    BuildGuardRails(scene, shapes);
    BuildTown(scene, shapes);
    shapes.AddTo(scene, "TownColliders");
    BuildPedestrians(scene);
    BuildTownEdge(scene);
    BuildTrafficLights(scene);
    BuildBusStops(scene);

    BuildDeliveryZone(scene, table);
    const std::vector<Handle<GameObject>> missions = BuildMissions(scene, table);
    const std::vector<Handle<GameObject>> spawns = BuildSpawnPoints(scene, table);

    GameObject& camObj = scene.CreateObject("RigCamera");
    camObj.localPosition = table.missions.front().truckSpawn.position + glm::vec3(0.0f, 5.0f, -10.0f);
    FollowCamera& rigCam = camObj.AddComponent<FollowCamera>();
    camObj.AddComponent<Camera>();
    if (GameObject* turbines = scene.Find("WindTurbines")) AddTownAmbience(sky, *turbines, camObj);

    // The town's AI traffic lives around this object; the game handler shows it and
    // carries it along with the truck from the scene's start.
    GameObject& traffic = scene.CreateObject("TrafficSpawner");
    AddTrafficSpawner(traffic);
    traffic.SetActive(false);

    scene.CreateObject("VehicleControls").AddComponent<VehicleControls>([](VehicleControls& c) {
        c.cameraModeNames = {MenuText("camera_behind"), MenuText("camera_hood"), MenuText("camera_wheel"),
                             MenuText("camera_fixed")};
        c.noTiltSensorText = MenuText("tilt_no_sensor");
    });

    GameObject& handlerObj = scene.CreateObject(GameHandler::kObjectName);
    AudioSource& voices = handlerObj.AddComponent<AudioSource>();
    GameHandler& handler = handlerObj.AddComponent<GameHandler>([&](GameHandler& h) {
        h.missions = missions;
        h.spwanPoints = spawns;
        h.maleAudioClips = LoadPedestrianVoices("Male");
        h.femaleAudioClips = LoadPedestrianVoices("Female");
        h.audioSource = Handle<AudioSource>(voices);
        h.rigCam = Handle<FollowCamera>(rigCam);
        h.trafficSpwaner = Handle<GameObject>(traffic);
    });

    const GameplayHud hud = BuildGameplayHud(scene);
    ConnectGameplayHud(hud, handler);
    RadarMinimap& radar = BuildRadarMinimap(scene);
    BuildDrivingAids(scene);
    LargeMap& largeMap = BuildLargeMap(scene, MakeTownPlan(), &radar.gameObject());
    largeMap.dismissedByMap.push_back(hud.objective.root);
    // The fuel gauge stands over the board's top-left corner, where a delivery zone can be.
    if (FuelGauge* gauge = hud.fuelGauge.get()) largeMap.mapParts.emplace_back(gauge->gameObject());
    PlaceTimeGame(scene);
    scene.CreateObject("AutoQualityWatch").AddComponent<AutoQualityWatch>();
}

void RegisterGamePlayScene(Engine& engine) {
    engine.RegisterScene(kGamePlaySceneName, [](Scene& scene) { BuildGamePlayScene(scene); });
}

}  // namespace hh
