#include "game/maps/radar_minimap.h"

// Sections: look · building · finding what to show · drawing · the builder

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/parking_point.h"
#include "game/widgets/menu_widgets.h"
// The town's roads and lake: the radar draws the same map the scene is built from.
#include "game/world/city_map.h"

namespace hh {

namespace {

// ---- look ---------------------------------------------------------------------------

using namespace map_pieces;

const glm::vec4 kPanel = Faded(kBackdrop, 0.72f);
const glm::vec4 kRadarGround = Faded(kGround, 0.92f);

constexpr float kPanelSize = 200.0f;     // canvas units; the map square sits inside
constexpr float kPanelMargin = 10.0f;    // from the top and right of the canvas
constexpr float kDotSize = 13.0f;        // trailer dot, canvas units
constexpr float kZoneSize = 17.0f;       // delivery zone square with its white rim
constexpr float kTruckSize = 40.0f;      // the arrow's box
constexpr float kLakeBand = 2.5f;        // canvas units, height of one lake strip at most
constexpr float kStripOverlap = 1.0f;    // canvas units; no seams between strips
// Above the driving controls (-10), below the gameplay panels (10), so a shown panel
// shades the radar like the rest of the game.
constexpr int kRadarSortingOrder = 5;

// Moves `p` onto the square of half-side `limit` along the ray from the centre, when it
// lies outside.
glm::vec2 PinInside(glm::vec2 p, float limit) {
    const float reach = std::max(std::abs(p.x), std::abs(p.y));
    return reach > limit ? p * (limit / reach) : p;
}

// The extent along x of the convex quadrilateral `q` on the level line at `y`.
bool SpanAt(const glm::vec2 (&q)[4], float y, float& from, float& to) {
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 a = q[i], b = q[(i + 1) % 4];
        if ((a.y - y) * (b.y - y) > 0.0f || a.y == b.y) continue;
        const float x = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
        from = any ? std::min(from, x) : x;
        to = any ? std::max(to, x) : x;
        any = true;
    }
    return any && to > from;
}

}  // namespace

// ---- building -----------------------------------------------------------------------

void RadarMinimap::Awake() {
    if (!(radarDistance > 0.0f)) {
        DebugLog::Write("RadarMinimap: radarDistance must be above 0; using 160");
        radarDistance = 160.0f;
    }
    fadeStart = std::clamp(fadeStart, 0.0f, 1.0f);

    GameObject& map = Centred(gameObject(), "Map", glm::vec2(mapSize));
    Paint(map, kRadarGround, 6.0f);
    lake_.parent = Handle<GameObject>(Centred(map, "Lake", glm::vec2(mapSize)));
    roads_.parent = Handle<GameObject>(Centred(map, "Roads", glm::vec2(mapSize)));
    dots_.parent = Handle<GameObject>(Centred(map, "Trailers", glm::vec2(mapSize)));

    GameObject& zone = Centred(map, "DeliveryZone", glm::vec2(kZoneSize));
    Paint(zone, kWhite, 3.0f);
    Paint(Centred(zone, "Fill", glm::vec2(kZoneSize - 5.0f)), kZoneGreen, 2.0f);
    zone.SetActive(false);
    zoneMarker_ = Handle<GameObject>(zone);

    truckMarker_ = Handle<GameObject>(TruckMark(map, kTruckSize));
}

// ---- finding what to show -----------------------------------------------------------

void RadarMinimap::Rescan() {
    Scene* scene = gameObject().GetScene();
    if (!scene) return;
    trailers_.clear();
    for (GameObject* go : scene->FindAllWithTag("TrailerConnector")) trailers_.emplace_back(go);
    if (!zone_) zone_ = Handle<GameObject>(scene->Find(ParkingPoint::kObjectName));
    lostTrailers_ = 0;
    sinceScan_ = 0.0;
    scanned_ = true;
}

void RadarMinimap::LateUpdate() {
    Scene* scene = gameObject().GetScene();
    // The gameplay controller creates the truck at scene start; until then, and after
    // it is gone, look for it once a frame.
    if (!truck_ && scene) truck_ = Handle<GameObject>(scene->FindWithTag("Truck"));

    sinceScan_ += engine().clock.unscaledDeltaTime;
    const size_t lost = size_t(std::count_if(trailers_.begin(), trailers_.end(),
                                             [](const Handle<GameObject>& h) { return !h; }));
    // A mission change destroys its trailers and makes new ones: the first handle that
    // reads null brings a new look; the timer catches trailers that appear on their own.
    if (!scanned_ || lost != lostTrailers_ || sinceScan_ >= rescanInterval) Rescan();

    GameObject* truck = truck_.get();
    if (!truck) {
        for (Pool* pool : {&lake_, &roads_, &dots_}) {
            pool->used = 0;
            pool->Finish();
        }
        if (GameObject* z = zoneMarker_.get()) z->SetActive(false);
        if (GameObject* t = truckMarker_.get()) t->SetActive(false);
        return;
    }
    Draw(*truck);
}

// ---- drawing ------------------------------------------------------------------------

bool RadarMinimap::ClipBand(glm::vec2& a, glm::vec2& b, float halfWidth, float half) {
    const glm::vec2 d = b - a;
    const float length = glm::length(d);
    if (length < 1e-4f) return false;
    const glm::vec2 u = d / length;
    // The rectangle's corners stand halfWidth off the centre line, sideways: keep the
    // centre line that much further from each side of the square.
    const glm::vec2 limit{half - halfWidth * std::abs(u.y), half - halfWidth * std::abs(u.x)};
    if (limit.x <= 0.0f || limit.y <= 0.0f) return false;
    float t0 = 0.0f, t1 = 1.0f;
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x + limit.x, limit.x - a.x, a.y + limit.y, limit.y - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f) return false;
            continue;
        }
        const float r = q[i] / p[i];
        if (p[i] < 0.0f)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    if (t1 - t0 <= 1e-6f) return false;
    b = a + d * t1;
    a = a + d * t0;
    return true;
}

glm::vec2 RadarMinimap::ToMap(const glm::vec3& world) const {
    const glm::vec2 r = glm::vec2(world.x, world.z) - centre_;
    return glm::vec2(glm::dot(r, right_), glm::dot(r, forward_)) * scale_;
}

void RadarMinimap::DrawRoad(glm::vec2 a, glm::vec2 b, float halfWidth) {
    if (!ClipBand(a, b, halfWidth, 0.5f * mapSize)) return;
    GameObject& go = roads_.Take("Road");
    LayBar(go, a, b, 2.0f * halfWidth);
    go.GetComponent<Image>()->color = kRoad;
}

void RadarMinimap::Draw(const GameObject& truck) {
    const glm::vec3 at = truck.Position();
    centre_ = glm::vec2(at.x, at.z);
    const glm::vec3 f = truck.Forward();
    const glm::vec2 flat(f.x, f.z);
    // A truck on its nose keeps the last heading rather than spinning the map.
    if (glm::length(flat) > 1e-3f) forward_ = glm::normalize(flat);
    // +x lies to the right of +z: a truck facing north has east on its right.
    right_ = glm::vec2(forward_.y, -forward_.x);
    const float half = 0.5f * mapSize;
    scale_ = half / radarDistance;

    for (Pool* pool : {&lake_, &roads_, &dots_}) pool->used = 0;

    // The lake turns with the map, and an image is cut only along the square's own
    // axes: it is drawn as thin level strips, each spanning the turned lake at its
    // height and cut at the square's sides.
    const city::Area lake = city::LakeArea();
    const glm::vec2 corners[4] = {ToMap({lake.min.x, 0.0f, lake.min.y}), ToMap({lake.max.x, 0.0f, lake.min.y}),
                                  ToMap({lake.max.x, 0.0f, lake.max.y}), ToMap({lake.min.x, 0.0f, lake.max.y})};
    const int bands = int(std::ceil(mapSize / kLakeBand));
    const float band = mapSize / float(bands);
    for (int i = 0; i < bands; ++i) {
        const float y0 = -half + band * float(i);
        float from = 0.0f, to = 0.0f;
        if (!SpanAt(corners, y0 + 0.5f * band, from, to)) continue;
        from = std::max(from, -half);
        to = std::min(to, half);
        if (to - from < 0.5f) continue;
        // A little taller than the band, so neighbouring strips leave no seam.
        const float bottom = std::max(y0 - 0.5f * kStripOverlap, -half);
        const float top = std::min(y0 + band + 0.5f * kStripOverlap, half);
        GameObject& go = lake_.Take("LakeStrip");
        auto* rect = go.GetComponent<RectTransform>();
        rect->anchoredPosition = glm::vec2(0.5f * (from + to), 0.5f * (bottom + top));
        rect->sizeDelta = glm::vec2(to - from, top - bottom);
        go.GetComponent<Image>()->color = kWater;
    }

    // Roads run node to node and on by a half-width, so crossings and corners are full.
    const float roadHalf = city::kRoadHalfWidth;
    for (const city::RoadLink& link : city::RoadLinks()) {
        const glm::vec2 p = city::NodePosition(link.a), q = city::NodePosition(link.b);
        const glm::vec2 u = glm::normalize(q - p) * roadHalf;
        const glm::vec2 a = p - u, b = q + u;
        DrawRoad(ToMap({a.x, 0.0f, a.y}), ToMap({b.x, 0.0f, b.y}), roadHalf * scale_);
    }

    // Trailers standing free; the one hanging under the truck is the truck's own. The
    // dots are the trailers of the last look-up: one being destroyed goes at once, one
    // merely hidden (the game never does that) at the next look-up.
    const float fadeFrom = fadeStart * radarDistance;
    for (const Handle<GameObject>& h : trailers_) {
        GameObject* hitch = h.get();
        if (!hitch || hitch->IsDestroyRequested()) continue;
        bool hitched = false;
        for (const GameObject* o = hitch->Parent(); o && !hitched; o = o->Parent()) hitched = o == &truck;
        if (hitched) continue;
        const glm::vec3 p = hitch->Position();
        const float distance = glm::length(glm::vec2(p.x, p.z) - centre_);
        if (distance > radarDistance) continue;
        float alpha = 1.0f;
        if (distance > fadeFrom) alpha = (radarDistance - distance) / (radarDistance - fadeFrom);
        GameObject& dot = dots_.Take("Trailer");
        auto* rect = dot.GetComponent<RectTransform>();
        rect->anchoredPosition = PinInside(ToMap(p), half - 0.5f * kDotSize);
        rect->sizeDelta = glm::vec2(kDotSize);
        Image* image = dot.GetComponent<Image>();
        image->color = glm::vec4(glm::vec3(kTrailerDot), kTrailerDot.a * alpha);
        image->cornerRadius = 0.5f * kDotSize;
    }

    for (Pool* pool : {&lake_, &roads_, &dots_}) pool->Finish();

    if (GameObject* marker = zoneMarker_.get()) {
        const GameObject* zone = zone_.get();
        const bool show = zone && zone->ActiveInHierarchy();
        marker->SetActive(show);
        if (show) Place(*marker, PinInside(ToMap(zone->Position()), half - 0.5f * kZoneSize));
    }
    if (GameObject* marker = truckMarker_.get()) marker->SetActive(true);
}

// ---- the builder --------------------------------------------------------------------

RadarMinimap& BuildRadarMinimap(Scene& scene) {
    GameObject& canvas = scene.CreateObject("RadarCanvas");
    menu_widgets::ScreenCanvas(canvas, kRadarSortingOrder);
    // Top right, above the camera and detach buttons and clear of the objective banner.
    GameObject& panel = canvas.CreateChild(RadarMinimap::kObjectName);
    panel.AddComponent<RectTransform>([](RectTransform& r) {
        r.anchorMin = r.anchorMax = glm::vec2(1.0f);
        r.pivot = glm::vec2(1.0f);
        r.anchoredPosition = glm::vec2(-kPanelMargin);
        r.sizeDelta = glm::vec2(kPanelSize);
    });
    Paint(panel, kPanel, 22.0f);
    return panel.AddComponent<RadarMinimap>();
}

}  // namespace hh
