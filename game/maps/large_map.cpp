#include "game/maps/large_map.h"

// Sections: look · showing and closing · laying out the town · the live pieces · the
// builder

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "engine/ui/ui.h"
#include "game/gameplay/next_goal.h"
#include "game/gameplay/parking_point.h"
#include "game/gameplay/trailer_connector.h"
#include "game/widgets/localized_label.h"
#include "game/widgets/menu_widgets.h"

namespace hh {

namespace {

// ---- look ---------------------------------------------------------------------------

using namespace map_pieces;

const glm::vec4 kRouteColor{1.0f, 0.86f, 0.10f, 1.0f};

constexpr float kDotSize = 18.0f;      // trailer dot, canvas units
constexpr float kZoneSize = 24.0f;     // delivery zone square
constexpr float kTruckSize = 36.0f;    // the truck arrow's box
constexpr float kRouteWidth = 7.0f;    // canvas units
constexpr float kGoalRing = 44.0f;     // the glow round the goal
// Above the radar (5), below the gameplay panels (10): a panel that shows while the map
// is open (the countdown ran out) still comes on top.
constexpr int kMapSortingOrder = 8;

std::string Metres(float m) {
    if (m >= 1000.0f) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f km", m / 1000.0f);
        return buf;
    }
    // To the metre, as the goal arrow's distance reads.
    return std::to_string(int(std::lround(m))) + " m";
}

// The map's board, low on the left and clear of the countdown, and beside it the side
// panel: the goal, its distance and a legend.
void BuildPanel(GameObject& map) {
    using menu_widgets::Box;
    GameObject& board = Box(map, "Board", glm::vec2(0.5f), glm::vec2(760.0f, 540.0f), glm::vec2(-150.0f, -70.0f));
    Paint(board, kGround, 10.0f);
    GameObject& side = Box(map, "Side", glm::vec2(0.5f), glm::vec2(330.0f, 540.0f), glm::vec2(395.0f, -70.0f));
    Paint(side, glm::vec4(1.0f, 1.0f, 1.0f, 0.06f), 18.0f);
    auto text = [&](const std::string& name, float y, float height, float size, glm::vec4 color,
                    const std::string& key) -> GameObject& {
        GameObject& go = Box(side, name, glm::vec2(0.5f, 1.0f), glm::vec2(300.0f, height), glm::vec2(0.0f, y));
        go.AddComponent<Text>([&](Text& t) {
            t.text = key.empty() ? "" : MenuText(key);
            t.fontSize = size;
            t.bold = true;
            t.color = color;
            t.raycastTarget = false;
        });
        if (!key.empty()) go.AddComponent<LocalizedLabel>([&](LocalizedLabel& l) { l.key = key; });
        return go;
    };
    text("Title", -42.0f, 60.0f, 42.0f, kWhite, "map");
    text("Status", -112.0f, 70.0f, 26.0f, glm::vec4(0.85f, 0.90f, 1.0f, 1.0f), "");
    text("Distance", -178.0f, 56.0f, 44.0f, kRouteColor, "");
    // The legend: a sample of each mark and what it stands for.
    const struct {
        const char* name;
        const char* key;
        glm::vec4 color;
        glm::vec2 size;
        float radius;
        const char* icon;
    } legend[] = {{"LegendTruck", "map_legend_truck", glm::vec4(0.0f), glm::vec2(30.0f), 0.0f, "up"},
                  {"LegendTrailer", "map_legend_trailer", kTrailerDot, glm::vec2(kDotSize), 0.5f * kDotSize, ""},
                  {"LegendZone", "map_legend_zone", kZoneGreen, glm::vec2(kZoneSize - 4.0f), 3.0f, ""},
                  {"LegendRoute", "map_legend_route", kRouteColor, glm::vec2(34.0f, kRouteWidth), 0.0f, ""}};
    float y = -262.0f;
    for (const auto& row : legend) {
        GameObject& line = Box(side, row.name, glm::vec2(0.5f, 1.0f), glm::vec2(300.0f, 52.0f), glm::vec2(0.0f, y));
        GameObject& mark = Box(line, "Mark", glm::vec2(0.0f, 0.5f), row.size, glm::vec2(28.0f, 0.0f));
        Image& img = Paint(mark, row.color, row.radius);
        img.icon = row.icon;
        img.iconColor = kWhite;
        GameObject& words = Box(line, "Text", glm::vec2(0.0f, 0.5f), glm::vec2(236.0f, 48.0f), glm::vec2(174.0f, 0.0f));
        words.AddComponent<Text>([&](Text& t) {
            t.text = MenuText(row.key);
            t.fontSize = 26.0f;
            t.color = kWhite;
            t.align = TextAlign::Left;
            t.raycastTarget = false;
        });
        words.AddComponent<LocalizedLabel>([&](LocalizedLabel& l) { l.key = row.key; });
        y -= 62.0f;
    }
}

}  // namespace

// ---- showing and closing ------------------------------------------------------------

GameObject* LargeMap::Truck() {
    if (!truck_) {
        if (Scene* scene = gameObject().GetScene()) truck_ = Handle<GameObject>(scene->FindWithTag("Truck"));
    }
    return truck_.get();
}

Camera* LargeMap::MainCamera() {
    if (!mainCamera) mainCamera = Handle<Camera>(FindMainCamera(engine()));
    return mainCamera.get();
}

void LargeMap::ShowMap() {
    if (shown_) return;
    // Found before it is turned off: a camera switched off is no longer "the main one".
    Camera* cam = MainCamera();
    shown_ = true;
    // Made on first use: until then the hidden pieces cost the frame nothing.
    BuildBoard();
    if (GameObject* map = largeMap.get()) map->SetActive(true);
    if (GameObject* close = closeButton.get()) close->SetActive(true);
    if (cam) cam->SetEnabled(false);
    for (const Handle<GameObject>& part : mapParts)
        if (GameObject* go = part.get()) go->SetActive(false);
    for (const Handle<GameObject>& notice : dismissedByMap)
        if (GameObject* go = notice.get()) go->SetActive(false);
    Refresh();
}

void LargeMap::CloseMap() {
    if (!shown_) return;
    shown_ = false;
    if (GameObject* map = largeMap.get()) map->SetActive(false);
    if (GameObject* close = closeButton.get()) close->SetActive(false);
    if (Camera* cam = mainCamera.get()) cam->SetEnabled(true);
    for (const Handle<GameObject>& part : mapParts)
        if (GameObject* go = part.get()) go->SetActive(true);
}

void LargeMap::Start() {
    MainCamera();
    // The map opens only by a control; whatever the layout left shown is put right.
    if (GameObject* map = largeMap.get()) map->SetActive(false);
    if (GameObject* close = closeButton.get()) close->SetActive(false);
}

void LargeMap::Update() {
    const Input* input = engine().GetSystem<Input>();
    if (!input) return;
    if (input->GetKeyDown(Key::M) || input->GetButtonDown(GamepadButton::Back)) {
        // A panel over the map (the how-to-play, the pause menu, a result) is modal: the
        // key does nothing until it is closed, rather than open the map beneath it.
        if (const Canvas* own = gameObject().GetComponent<Canvas>(); own && ui::CoveredByModal(engine(), *own)) return;
        if (shown_)
            CloseMap();
        else
            ShowMap();
    }
}

// ---- laying out the town ------------------------------------------------------------

glm::vec2 LargeMap::ToBoard(glm::vec2 ground) const { return (ground - centre_) * scale_; }

void LargeMap::BuildBoard() {
    GameObject* map = largeMap.get();
    if (!map || board_) return;
    BuildPanel(*map);
    GameObject* board = map->FindChild("Board");
    if (!board) return;
    board_ = Handle<GameObject>(*board);
    const glm::vec2 span = glm::max(town.extent.max - town.extent.min, glm::vec2(1.0f));
    scale_ = std::min(boardSize.x / span.x, boardSize.y / span.y);
    centre_ = 0.5f * (town.extent.min + town.extent.max);
    if (auto* rect = board->GetComponent<RectTransform>()) rect->sizeDelta = span * scale_;

    water_.parent = Handle<GameObject>(Centred(*board, "Water", glm::vec2(0.0f)));
    roads_.parent = Handle<GameObject>(Centred(*board, "Roads", glm::vec2(0.0f)));
    route_pieces_.parent = Handle<GameObject>(Centred(*board, "Route", glm::vec2(0.0f)));
    GameObject& ring = Centred(*board, "GoalRing", glm::vec2(kGoalRing));
    Paint(ring, glm::vec4(glm::vec3(kRouteColor), 0.35f), 0.5f * kGoalRing);
    ring.SetActive(false);
    goalRing_ = Handle<GameObject>(ring);
    GameObject& zone = Centred(*board, "DeliveryZone", glm::vec2(kZoneSize));
    Paint(zone, kWhite, 4.0f);
    Paint(Centred(zone, "Fill", glm::vec2(kZoneSize - 6.0f)), kZoneGreen, 3.0f);
    zone.SetActive(false);
    zoneMarker_ = Handle<GameObject>(zone);
    trailers_.parent = Handle<GameObject>(Centred(*board, "Trailers", glm::vec2(0.0f)));
    labels_.parent = Handle<GameObject>(Centred(*board, "Rewards", glm::vec2(0.0f)));
    truckMarker_ = Handle<GameObject>(TruckMark(*board, kTruckSize));
    if (GameObject* side = map->FindChild("Side")) {
        if (GameObject* status = side->FindChild("Status")) status_ = Handle<Text>(status->GetComponent<Text>());
        if (GameObject* distance = side->FindChild("Distance"))
            distance_ = Handle<Text>(distance->GetComponent<Text>());
    }

    LayOutTown();
}

void LargeMap::LayOutTown() {
    for (const TownPlan::Area& w : town.water) {
        GameObject& go = water_.Take("Lake");
        auto* rect = go.GetComponent<RectTransform>();
        rect->anchoredPosition = ToBoard(0.5f * (w.min + w.max));
        rect->sizeDelta = (w.max - w.min) * scale_;
        auto* img = go.GetComponent<Image>();
        img->color = kWater;
        img->cornerRadius = 6.0f;
    }
    // Roads run node to node and on by a half-width, so crossings and corners are full.
    const float half = town.roadHalfWidth;
    for (const TownPlan::Link& l : town.links) {
        if (l.a < 0 || l.b < 0 || size_t(l.a) >= town.nodes.size() || size_t(l.b) >= town.nodes.size()) continue;
        const glm::vec2 p = town.nodes[size_t(l.a)], q = town.nodes[size_t(l.b)];
        if (glm::length(q - p) < 1e-3f) continue;
        const glm::vec2 u = glm::normalize(q - p) * half;
        DrawSegment(roads_, ToBoard(p - u), ToBoard(q + u), std::max(2.0f * half * scale_, 3.0f), kRoad);
    }
    water_.Finish();
    roads_.Finish();
}

// ---- the live pieces ----------------------------------------------------------------

void LargeMap::DrawSegment(Pool& pool, glm::vec2 a, glm::vec2 b, float width, const glm::vec4& color) {
    if (glm::length(b - a) < 0.5f) return;
    GameObject& go = pool.Take("Segment");
    LayBar(go, a, b, width);
    auto* img = go.GetComponent<Image>();
    img->color = color;
    img->cornerRadius = 0.0f;
}

void LargeMap::Refresh() {
    sinceRefresh_ = 0.0;
    Scene* scene = gameObject().GetScene();
    if (!scene || !board_) return;
    GameObject* truck = Truck();

    // Trailers: the roots above the hitch points; one under the truck is hitched.
    std::vector<Trailer> free;
    std::vector<const GameObject*> seen;
    bool hitched = false;
    for (GameObject* hitch : scene->FindAllWithTag("TrailerConnector")) {
        if (hitch->IsDestroyRequested()) continue;
        GameObject* root = hitch;
        bool underTruck = false;
        while (root->Parent()) {
            if (root->Parent() == truck) {
                underTruck = true;
                break;
            }
            root = root->Parent();
        }
        if (underTruck) {
            hitched = true;
            continue;
        }
        if (std::find(seen.begin(), seen.end(), root) != seen.end()) continue;
        seen.push_back(root);
        Trailer t;
        const glm::vec3 p = hitch->Position();
        t.position = glm::vec2(p.x, p.z);
        const glm::vec3 f = root->Forward();
        t.facing = glm::vec2(f.x, f.z);
        GameObject* label = root->ChildCount() > 0 ? root->Child(0) : nullptr;
        if (const TextMesh* text = label ? label->GetComponent<TextMesh>() : nullptr)
            t.reward = TrailerConnector::ParseRewardLabel(text->text);
        free.push_back(t);
    }
    const GameObject* zone = scene->Find(ParkingPoint::kObjectName);

    // The goal and the way to it.
    goal_ = Goal::None;
    route_.reset();
    if (truck) {
        const glm::vec3 at = truck->Position();
        const glm::vec2 from(at.x, at.z);
        // The way the rig faces, and the way to arrive: a rig cannot turn on the spot.
        const glm::vec3 f = truck->Forward();
        const std::optional<glm::vec2> heading =
            glm::length(glm::vec2(f.x, f.z)) > 1e-3f ? std::optional(glm::normalize(glm::vec2(f.x, f.z))) : std::nullopt;
        // The same way the goal arrow shows (see BestWayTo).
        std::vector<GoalPlace> goals;
        if (hitched) {
            if (zone) {
                const glm::vec3 along = zone->Forward();
                const glm::vec2 a(along.x, along.z);
                goals.push_back({zone->Position(), glm::length(a) > 1e-4f ? glm::normalize(a) : glm::vec2(0.0f, 1.0f)});
            }
        } else {
            for (const Trailer& t : free) {
                const glm::vec2 a = glm::length(t.facing) > 1e-4f ? glm::normalize(t.facing) : glm::vec2(0.0f, 1.0f);
                goals.push_back({glm::vec3(t.position.x, 0.0f, t.position.y), a});
            }
        }
        const RoadRouter byRoad = [this](glm::vec2 a, std::optional<glm::vec2> h, glm::vec2 b, glm::vec2 arrival) {
            const std::optional<RoadRoute> r = ShortestRoadRoute(town, a, b, h, arrival);
            return r ? r->points : std::vector<glm::vec2>{};
        };
        if (const std::optional<GoalWay> way = BestWayTo(goals, from, heading, hitched, byRoad)) {
            goal_ = hitched ? Goal::DeliveryZone : Goal::Trailer;
            goalPosition_ = glm::vec2(way->goal.position.x, way->goal.position.z);
            if (!way->route.empty()) route_ = RoadRoute{way->route, way->length};
        }
    }

    // Trailers and their rewards.
    trailers_.used = labels_.used = route_pieces_.used = 0;
    for (const Trailer& t : free) {
        GameObject& dot = trailers_.Take("Trailer");
        auto* rect = dot.GetComponent<RectTransform>();
        rect->anchoredPosition = ToBoard(t.position);
        rect->sizeDelta = glm::vec2(kDotSize);
        auto* img = dot.GetComponent<Image>();
        img->color = kTrailerDot;
        img->cornerRadius = 0.5f * kDotSize;
        if (!t.reward) continue;
        GameObject& label = labels_.used < labels_.items.size() ? labels_.Take("Reward") : [&]() -> GameObject& {
            GameObject& go = Centred(*labels_.parent, "Reward", glm::vec2(120.0f, 30.0f));
            go.AddComponent<Text>([](Text& x) {
                x.fontSize = 22.0f;
                x.bold = true;
                x.outline = true;
                x.color = kWhite;
                x.raycastTarget = false;
            });
            labels_.items.emplace_back(go);
            ++labels_.used;
            return go;
        }();
        Place(label, ToBoard(t.position) + glm::vec2(0.0f, 24.0f));
        label.GetComponent<Text>()->text = std::to_string(*t.reward) + "$";
    }
    if (route_) {
        for (size_t i = 1; i < route_->points.size(); ++i)
            DrawSegment(route_pieces_, ToBoard(route_->points[i - 1]), ToBoard(route_->points[i]), kRouteWidth,
                        kRouteColor);
        // Round joints, so the bends read as one line.
        for (const glm::vec2& p : route_->points) {
            GameObject& joint = route_pieces_.Take("Joint");
            auto* rect = joint.GetComponent<RectTransform>();
            rect->anchoredPosition = ToBoard(p);
            rect->sizeDelta = glm::vec2(kRouteWidth);
            joint.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
            auto* img = joint.GetComponent<Image>();
            img->color = kRouteColor;
            img->cornerRadius = 0.5f * kRouteWidth;
        }
    }
    for (Pool* pool : {&trailers_, &labels_, &route_pieces_}) pool->Finish();

    if (GameObject* marker = zoneMarker_.get()) {
        marker->SetActive(zone != nullptr);
        if (zone) {
            const glm::vec3 z = zone->Position();
            Place(*marker, ToBoard(glm::vec2(z.x, z.z)));
        }
    }
    if (GameObject* ring = goalRing_.get()) {
        ring->SetActive(goal_ != Goal::None);
        Place(*ring, ToBoard(goalPosition_));
    }
    if (Text* status = status_.get()) {
        status->text = goal_ == Goal::Trailer        ? MenuText("map_to_trailer")
                       : goal_ == Goal::DeliveryZone ? MenuText("map_to_delivery")
                                                     : "";
    }
    if (Text* distance = distance_.get()) distance->text = route_ ? Metres(route_->length) : "";
}

void LargeMap::LateUpdate() {
    if (!shown_) return;
    sinceRefresh_ += engine().clock.unscaledDeltaTime;
    if (sinceRefresh_ >= refreshInterval) Refresh();
    // The truck arrow follows every frame.
    GameObject* marker = truckMarker_.get();
    if (!marker) return;
    const GameObject* truck = Truck();
    marker->SetActive(truck != nullptr);
    if (!truck) return;
    // It moves by whole steps of a tenth of a map unit and half a degree, so a truck
    // that stands (its body settling by hairs on its springs) leaves the map's picture
    // as it is and costs no drawing.
    const glm::vec3 p = truck->Position();
    Place(*marker, glm::round(ToBoard(glm::vec2(p.x, p.z)) * 10.0f) / 10.0f);
    const glm::vec3 f = truck->Forward();
    // The arrow points up (north) unturned; north is +z on the ground and +y here.
    constexpr float kTurnStep = 0.5f * 3.14159265f / 180.0f;
    if (glm::length(glm::vec2(f.x, f.z)) > 1e-3f)
        marker->localRotation =
            glm::angleAxis(std::round((std::atan2(f.z, f.x) - 1.5707963f) / kTurnStep) * kTurnStep, kScreenAxis);
}

// ---- the builder --------------------------------------------------------------------

LargeMap& BuildLargeMap(Scene& scene, const TownPlan& town, GameObject* radarPanel) {
    using menu_widgets::Box;
    using menu_widgets::Fill;
    GameObject& root = scene.CreateObject(LargeMap::kObjectName);
    menu_widgets::ScreenCanvas(root, kMapSortingOrder);

    // The map: an opaque screen (it takes every press behind it); its board and side
    // panel are made the first time it opens.
    GameObject& map = Fill(root, "Map");
    menu_widgets::Paint(map, kBackdrop, 0.0f, true);
    map.SetActive(false);

    LargeMap* large = nullptr;
    // The map button, left of the radar at the top right.
    GameObject& button = menu_widgets::ButtonBox(root, "MapButton", glm::vec2(1.0f), glm::vec2(84.0f, 84.0f),
                                                 glm::vec2(-262.0f, -52.0f), menu_widgets::palette::kBlue, "map", nullptr);
    GameObject& close = menu_widgets::ButtonBox(root, "Close", glm::vec2(1.0f), glm::vec2(84.0f),
                                                glm::vec2(-62.0f, -52.0f), menu_widgets::palette::kRed, "", nullptr, "close");
    close.SetActive(false);
    std::vector<Handle<GameObject>> parts{Handle<GameObject>(button)};
    Button* tap = nullptr;
    if (radarPanel) {
        // A tap anywhere on the radar opens the map; the radar itself takes no presses.
        GameObject& area = Fill(*radarPanel, "MapTap");
        menu_widgets::Paint(area, glm::vec4(0.0f), 0.0f, true);
        tap = &area.AddComponent<Button>();
        parts.emplace_back(*radarPanel);
    }

    large = &root.AddComponent<LargeMap>([&](LargeMap& m) {
        m.town = town;
        m.largeMap = Handle<GameObject>(map);
        m.closeButton = Handle<GameObject>(close);
        m.mapParts = parts;
    });
    const Handle<LargeMap> target(*large);
    auto show = [target] {
        if (LargeMap* m = target.get()) m->ShowMap();
    };
    button.GetComponent<Button>()->onClick = show;
    if (tap) tap->onClick = show;
    close.GetComponent<Button>()->onClick = [target] {
        if (LargeMap* m = target.get()) m->CloseMap();
    };
    return *large;
}

}  // namespace hh
