#pragma once
// The town of the gameplay scene: a 5 x 5 grid of two-way roads 120 m apart, blocks of
// buildings between them, a lake east of the town, pavements with pedestrians. The
// scene builds its colliders and models from this, and the autopilot plans its routes
// on the same roads, so the two never disagree.
//
// Coordinates: metres on the ground plane, (x, z) with +z north and +x east; a heading
// is degrees about +y from +z (90 faces east). Traffic keeps to the right. Across one
// road (18 m between the kerbs), per direction from the centre line: a 4.5 m driving
// lane, then a 4.5 m shoulder where trailers wait and deliveries are made.
//
// Sections: road grid · blocks and buildings · lake · pavements

#include <glm/glm.hpp>

#include <vector>

namespace hh::city {

// ---- road grid ---------------------------------------------------------------------
inline constexpr int kGridSize = 5;            // roads per direction
inline constexpr float kSpacing = 120.0f;      // between road centre lines
inline constexpr float kGridOrigin = -240.0f;  // x and z of the first road
inline constexpr float kRoadHalfWidth = 9.0f;  // centre line to kerb
inline constexpr float kDriveLane = 2.25f;     // driving lane centre, right of the centre line
inline constexpr float kShoulderLane = 6.75f;  // shoulder centre, right of the centre line
inline constexpr float kKerbHeight = 0.15f;
inline constexpr float kKerbWidth = 0.3f;
inline constexpr float kPavementWidth = 5.0f;  // kerb to building line
// Kerbs and pedestrians keep this far from a block corner, so a rig that cuts the
// corner of a right turn rolls over flat pavement.
inline constexpr float kCornerOpening = 14.0f;

struct RoadLink {
    int a = 0;  // node indices, a < b
    int b = 0;
};

int NodeIndex(int ix, int iz);  // 0..kGridSize-1 each
glm::vec2 NodePosition(int node);
int NodeCount();
const std::vector<RoadLink>& RoadLinks();

// ---- blocks and buildings ----------------------------------------------------------
struct Building {
    glm::vec3 centre{0.0f};  // ground centre of the footprint (y = 0)
    glm::vec3 size{1.0f};    // full extents; y is the height
    int style = 0;           // 0 offices, 1 flats, 2 warehouse
};
const std::vector<Building>& Buildings();

struct Tree {
    glm::vec2 position{0.0f};
    float height = 6.0f;
};
const std::vector<Tree>& Trees();

// ---- lake --------------------------------------------------------------------------
struct Area {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    bool Contains(const glm::vec2& p, float margin = 0.0f) const {
        return p.x >= min.x - margin && p.x <= max.x + margin && p.y >= min.y - margin && p.y <= max.y + margin;
    }
};
Area LakeArea();
inline constexpr float kLakeBedDepth = 3.5f;     // the solid bed below the ground level
inline constexpr float kWaterSurfaceY = -0.35f;  // drawn water level
inline constexpr float kGroundExtent = 600.0f;   // the ground reaches +-600 m

// Guard rails on the shore in front of the roads that end towards the lake (the T
// junctions of the town's east road): a rig that carries on across the junction meets
// the rail on the grass, not the water. Straight pieces, each from `a` to `b`.
struct GuardRail {
    glm::vec2 a{0.0f};
    glm::vec2 b{0.0f};
};
// Taller than a wheel's suspension top, so a wheel never climbs onto it, and as high
// as a cab's floor, so the body meets it.
inline constexpr float kGuardRailHeight = 1.1f;   // m, the beam's top
inline constexpr float kGuardRailSetback = 6.0f;  // m from the water's edge
inline constexpr float kGuardRailPiece = 40.0f;   // m, longest piece
const std::vector<GuardRail>& LakeGuardRails();

// ---- pavements ---------------------------------------------------------------------
struct PedestrianSpot {
    glm::vec2 position{0.0f};
    float heading = 0.0f;      // degrees; the way the pedestrian strolls
    float strollLength = 0.0f;  // metres walked back and forth along the pavement
    bool female = false;
};
const std::vector<PedestrianSpot>& PedestrianSpots();

// ---- checks ------------------------------------------------------------------------
// Whether a footprint circle at `p` is clear of buildings, trees and the lake.
bool IsOpenGround(const glm::vec2& p, float radius);

}  // namespace hh::city
