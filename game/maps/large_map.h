#pragma once
// The full-screen map of the whole town, north up: the roads, the water, every trailer
// standing free with its reward, the delivery zone, the truck as an arrow pointing its
// way, and the shortest road route a rig can drive from the truck to its next goal — the
// nearest trailer by road while nothing is hitched, the delivery zone once a trailer is.
// The route sets off the way the truck faces and arrives the way the goal faces (a
// turn round costs a trip round a block).
//
// ShowMap (the map button, a tap on the radar, the M key, the gamepad's Back button)
// shows `largeMap` and `closeButton`, turns the main camera off (nothing of the 3D scene
// is drawn) and hides the `mapParts` (the radar and the map button). CloseMap (the close
// button, M or Back again) reverses all of it. The keys do nothing while a modal panel
// (the how-to-play, the pause menu) is drawn over the map's canvas. The game runs on while the map shows:
// the countdown keeps counting and the truck, the trailers and the route stay live.
//
// Objects it looks for: the truck is the object tagged "Truck", trailers are the roots
// of the objects tagged "TrailerConnector" (a trailer hitched to the truck hangs under
// it), the delivery zone is the object named "ParkingPoint". A trailer's reward is read
// from its floating label (child 0).
//
// The component sits on the map's canvas root, which stays active; the map's pieces
// are pooled images under `largeMap`, made the first time it opens: the roads and water
// are laid out then, the rest is moved while the map shows. Closed, it costs nothing.

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/maps/map_pieces.h"
#include "game/world/town_plan.h"

namespace hh {

class Camera;
class Scene;
class Text;

class LargeMap : public Component {
public:
    static constexpr const char* kObjectName = "LargeMap";

    // ---- scene layout -----------------------------------------------------------------
    TownPlan town;                             // what is drawn, and the roads routed on
    Handle<GameObject> largeMap;               // the map panel, hidden until shown
    Handle<GameObject> closeButton;            // its close control, hidden with it
    std::vector<Handle<GameObject>> mapParts;  // hidden while the map shows
    // Notices over the top of the screen that would cover the map's title (the objective
    // banner): opening the map dismisses them; closing it does not bring them back.
    std::vector<Handle<GameObject>> dismissedByMap;
    Handle<Camera> mainCamera;                 // the scene's main camera when not set
    glm::vec2 boardSize{760.0f, 540.0f};       // canvas units: the map's drawing area
    float refreshInterval = 0.2f;              // real seconds between route updates while shown

    void ShowMap();
    void CloseMap();
    bool IsShown() const { return shown_; }

    // What the route of the last update leads to.
    enum class Goal { None, Trailer, DeliveryZone };
    Goal CurrentGoal() const { return goal_; }
    glm::vec2 GoalPosition() const { return goalPosition_; }
    const std::optional<RoadRoute>& Route() const { return route_; }
    // Canvas position on the board (centred) of a ground point.
    glm::vec2 ToBoard(glm::vec2 ground) const;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    using Pool = map_pieces::Pool;
    struct Trailer {
        glm::vec2 position{0.0f};
        glm::vec2 facing{0.0f, 1.0f};  // a truck arrives this way to pass it and back on
        std::optional<int32_t> reward;
    };

    void BuildBoard();
    void LayOutTown();
    void Refresh();
    void DrawSegment(Pool& pool, glm::vec2 a, glm::vec2 b, float width, const glm::vec4& color);
    Camera* MainCamera();
    GameObject* Truck();

    bool shown_ = false;
    double sinceRefresh_ = 0.0;
    float scale_ = 1.0f;          // canvas units per metre
    glm::vec2 centre_{0.0f};      // ground point at the board's centre

    Goal goal_ = Goal::None;
    glm::vec2 goalPosition_{0.0f};
    std::optional<RoadRoute> route_;

    Handle<GameObject> truck_;  // looked up again only while it reads null
    Handle<GameObject> board_;
    Handle<GameObject> truckMarker_;
    Handle<GameObject> zoneMarker_;
    Handle<GameObject> goalRing_;
    Handle<Text> status_;
    Handle<Text> distance_;
    Pool roads_, water_, route_pieces_, trailers_, labels_;
};

// Builds the map on a canvas of its own, above the radar and the driving controls and
// below the gameplay panels, as a new root of `scene`: the map button under the radar,
// a tap area over the radar panel `radarPanel` (when given), the map panel and its close
// button. Call it inside the scene's build.
LargeMap& BuildLargeMap(Scene& scene, const TownPlan& town, GameObject* radarPanel);

}  // namespace hh
