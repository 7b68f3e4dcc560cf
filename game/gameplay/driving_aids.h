#pragma once
// What the player sees in the world to find a trailer and back onto it, and to find the
// delivery zone:
//
//   beacons   a red light column over the kingpin of every waiting trailer of the active
//             mission (red as the radar's trailer dots), while no trailer is hitched
//   guide     within guideRange of the nearest waiting trailer, a stripe on the ground
//             from the truck's fifth wheel to that trailer's kingpin: amber, green once
//             backing straight would couple (LinedUpForBacking, the hitch's own window)
//   labels    a waiting trailer's reward label fades out as the camera comes close, so it
//             never fills the screen
//             and while it shows the truck reverses at a crawl (hitchCrawlSpeed)
//   assist    backing from roughly in front of a trailer (its kingpin behind the fifth
//             wheel, within assistAngle and assistLateral, from the lane beside it too)
//             without steering, the truck steers its rear axle along a path of two turns
//             and a straight onto the trailer's centre line, arriving straight
//             (HitchPathCarrot). Of several, the one nearest the line straight back;
//             kept for the whole manoeuvre (until the truck drives forwards), and the
//             guide shows it. Any steering by the player wins at once and for the rest
//             of the manoeuvre
//   zone      a tall green light column over the delivery zone, seen from across town
//
// On a scene object of its own; reads the truck, the mission and the zone through the
// scene's GameHandler and "ParkingPoint" every frame (so a restart, a new mission or a
// new truck need no wiring), both found once and kept while they last. Three draws at most: the beacons (one mesh, rebuilt only
// when a waiting kingpin moves), the guide and the column.

#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/found.h"
#include "engine/core/handle.h"
#include "game/gameplay/parking_point.h"

namespace hh {

class FollowCamera;
class GameHandler;
class VehicleController;
struct HitchApproach;
class Material;
class MeshRenderer;

// The hands-off hitch's path, on the ground plane (x, z): the rear axle, which leads
// when backing, from where it is (`rear`, `backwards` the way it rolls) to where it
// sits once hitched (`goal`, the trailer's heading `trailerForward`), arriving straight
// for the last `straightIn` metres: turn, straight on, turn the other way or on, no
// tighter than `radius`. Returns the point `lookAhead` metres along it for the wheel to
// aim at; false when only a loop would get there (the trailer stands the wrong way).
bool HitchPathCarrot(glm::vec2 rear, glm::vec2 backwards, glm::vec2 goal, glm::vec2 trailerForward, float radius,
                     float straightIn, float lookAhead, glm::vec2& carrot);

class DrivingAids : public Component {
public:
    float beaconHeight = 7.0f;    // m of the light column above a kingpin
    float guideRange = 15.0f;     // m from the fifth wheel within which the guide shows
    float labelFadeNear = 7.0f;   // m from the camera: a label is gone this close
    float labelFadeFar = 14.0f;   // m: fully shown from here on
    float zoneColumnHeight = 60.0f;  // m
    // While the guide shows, the truck backs no faster than this: a hitch at a crawl.
    float hitchCrawlSpeed = 1.5f;    // m/s (about 5 km/h)
    bool hitchAssist = true;
    float assistAngle = 50.0f;       // degrees between truck and trailer: 45 and a margin
    float hitchRunIn = 2.5f;         // m the hands-off hitch arrives straight over
    float assistLateral = 8.0f;      // m across the truck from the connector to the kingpin: a lane
                                     // and a half, for a trailer passed in the lane beyond it

    // Read-outs for the interface and tests.
    bool GuideShown() const;
    bool GuideGreen() const { return guideGreen_; }
    int BeaconsShown() const;
    bool ZoneColumnShown() const;

    void Awake() override;
    void LateUpdate() override;  // after the camera has moved this frame

private:
    void PlaceGuide(const GameObject& connector, const GameObject& trailer, bool green);
    void FadeLabel(GameObject& trailer, const glm::vec3& cameraPosition) const;

    void PlaceBeacons(const std::vector<glm::vec3>& kingpins);
    // The trailer the assist backs onto now, or null (see the assist above).
    const GameObject* AssistTarget(const GameObject& connector, const VehicleController& controller,
                                   const std::vector<GameObject*>& waiting);
    // The kingpin is where the assist takes a trailer; `slack` (0..1) widens the window
    // for keeping one already taken.
    bool InAssistWindow(const HitchApproach& a, float slack) const;

    Handle<GameObject> beacons_;
    Handle<MeshRenderer> beaconRenderer_;
    std::vector<glm::vec3> beaconsAt_;  // the kingpins the beacon mesh was built for
    Handle<GameObject> guide_;
    Handle<MeshRenderer> guideRenderer_;
    Handle<GameObject> zoneColumn_;
    std::shared_ptr<Material> amber_, green_;
    Found<GameHandler> handler_;
    Found<FollowCamera> camera_;
    FoundNamed zone_{ParkingPoint::kObjectName};
    bool guideGreen_ = false;
    Handle<GameObject> assistTrailer_;  // taken in this backing manoeuvre
    bool playerSteered_ = false;        // in this backing manoeuvre
};

}  // namespace hh
