#pragma once
// The radar minimap of the gameplay screen: a rounded square in the top-right corner
// showing the town around the truck. The map turns with the truck, so the truck is
// always the white arrow at the centre pointing up; roads are grey bands, the lake a
// blue area, every trailer standing free a red dot and the delivery zone a green square.
//
// Range: the edge of the map square is radarDistance metres from the truck. A trailer
// dot shows within radarDistance, fading out from fadeStart × radarDistance on and
// hidden beyond; the trailer hitched to the truck has no dot. The delivery zone always
// shows: outside the square it sits on the square's rim in its direction.
//
// Objects it follows: the truck is the object tagged "Truck" (looked for every frame
// until it exists), trailers are the objects tagged "TrailerConnector" (their hitch
// points), the zone is the object named "ParkingPoint". Tagged objects are looked up
// again when a remembered one is gone and every rescanInterval seconds of real time,
// never every frame.
//
// The component sits on the panel object and draws into its child "Map" (the clipping
// square), whose children are, in drawing order: "Lake" (strips "LakeStrip"), "Roads"
// (pieces "Road"), "Trailers" (dots "Trailer"), "DeliveryZone" and "Truck". The pieces
// are pooled images: made once, then moved, turned, shown and hidden. The interface has
// no masks, so every piece is cut to lie wholly inside the map square here.
//
// LateUpdate runs after the frame's physics and updates, when the truck has moved.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/maps/map_pieces.h"

namespace hh {

class Image;
class Scene;

class RadarMinimap : public Component {
public:
    static constexpr const char* kObjectName = "RadarMinimap";

    float radarDistance = 160.0f;  // metres from the truck to the edge of the map square
    float fadeStart = 0.7f;        // 0..1 of radarDistance where trailer dots begin to fade
    float rescanInterval = 0.5f;   // seconds of real time between looks for trailers
    float mapSize = 184.0f;        // canvas units, side of the map square ("Map")

    void Awake() override;
    void LateUpdate() override;

    // A band of half-width `halfWidth` along the segment a..b (canvas units, centred on
    // the map), shortened so that the whole rotated rectangle lies inside the square of
    // half-side `half`. False when nothing of it is left.
    static bool ClipBand(glm::vec2& a, glm::vec2& b, float halfWidth, float half);

private:
    using Pool = map_pieces::Pool;

    void Rescan();
    void Draw(const GameObject& truck);
    void DrawRoad(glm::vec2 a, glm::vec2 b, float halfWidth);  // map units
    glm::vec2 ToMap(const glm::vec3& world) const;

    Handle<GameObject> truck_;
    Handle<GameObject> zone_;
    std::vector<Handle<GameObject>> trailers_;
    size_t lostTrailers_ = 0;  // remembered trailer handles that read null
    double sinceScan_ = 0.0;   // real seconds
    bool scanned_ = false;

    Handle<GameObject> zoneMarker_;
    Handle<GameObject> truckMarker_;
    Pool lake_, roads_, dots_;

    // The current view: the truck's ground position and heading, metres to canvas units.
    glm::vec2 centre_{0.0f};
    glm::vec2 forward_{0.0f, 1.0f};
    glm::vec2 right_{1.0f, 0.0f};
    float scale_ = 1.0f;
};

// Builds the minimap on a canvas of its own above the driving controls and below the
// gameplay panels, as a new root of `scene`. Call it inside the scene's build.
RadarMinimap& BuildRadarMinimap(Scene& scene);

}  // namespace hh
