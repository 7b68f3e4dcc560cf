/*
 * Lays out a town on a square grid of road nodes and answers whether a spot in it is free. Node
 * and block positions come from the grid constants, and sizes, jitter and heights from hashing
 * small integer seeds, so no random state is kept. The list getters build their data on first call
 * and then hand out the same list. Trees are placed against the roads and the lake, and
 * IsOpenGround tests against the lake, buildings and trees. In the glm::vec2 positions, y holds
 * world z.
 */
#include "game/world/city_map.h"

#include <algorithm>
#include <cmath>

namespace hh::city {

namespace {

// Deterministic variety: a small integer hash, so the town looks the same every run.
uint32_t Hash(uint32_t x) {
    // Unsigned arithmetic wraps, so overflow in the multiplications is well defined. Zero hashes
    // to zero, so a seed of 0 gives no variety.
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Keeps the low 16 bits of the hash, so both 0.0 and 1.0 can come out.
float Unit(uint32_t seed) { return float(Hash(seed) & 0xffffu) / 65535.0f; }

// Block bx lies between node columns bx and bx + 1, hence the added half.
glm::vec2 BlockCentre(int bx, int bz) {
    return {kGridOrigin + kSpacing * (float(bx) + 0.5f), kGridOrigin + kSpacing * (float(bz) + 0.5f)};
}

// The park north-west of the centre and the warehouses by the lake.
bool IsPark(int bx, int bz) { return bx == 1 && bz == 2; }
bool IsIndustrial(int bx, int /*bz*/) { return bx == 3; }

std::vector<Building> MakeBuildings() {
    std::vector<Building> out;
    for (int bx = 0; bx < kGridSize - 1; ++bx)
        for (int bz = 0; bz < kGridSize - 1; ++bz) {
            if (IsPark(bx, bz)) continue;
            const glm::vec2 c = BlockCentre(bx, bz);
            // The + 1 keeps block (0, 0) off seed 0; block (1, 1) gets 39.
            const uint32_t seed = uint32_t(bx * 31 + bz * 7 + 1);
            if (IsIndustrial(bx, bz)) {
                // Two long sheds with a yard between them.
                for (int side = -1; side <= 1; side += 2) {
                    const float h = 9.0f + 5.0f * Unit(seed * 13 + side + 5);
                    // Centres 48 apart and sheds 30 deep leave an 18 wide yard.
                    out.push_back({{c.x, 0.0f, c.y + side * 24.0f}, {72.0f, h, 30.0f}, 2});
                }
                continue;
            }
            // Four buildings, one per quarter of the block, each set back from the
            // pavement by a few metres.
            for (int q = 0; q < 4; ++q) {
                // Footprints are 24 to 36 wide and quarter centres 44 apart, so neighbours in a
                // block keep a gap of at least 8.
                const float sx = 24.0f + 12.0f * Unit(seed * 4 + q);
                const float sz = 24.0f + 12.0f * Unit(seed * 4 + q + 100);
                const float tall = Unit(seed * 4 + q + 200);
                // One value picks both style and height, which leaves a gap between the two kinds:
                // 0.8 gives style 0 at 52 high, 0.5 gives style 1 at 16. Style 0 starts above 46,
                // style 1 ends at 17.2.
                const int style = tall > 0.6f ? 0 : 1;
                const float h = style == 0 ? 28.0f + 30.0f * tall : 10.0f + 12.0f * tall;
                // Bit 0 of q picks the x side and bit 1 the z side, so q = 2 is at (-22, +22).
                const float ox = (q & 1) ? 22.0f : -22.0f;
                const float oz = (q & 2) ? 22.0f : -22.0f;
                out.push_back({{c.x + ox, 0.0f, c.y + oz}, {sx, h, sz}, style});
            }
        }
    return out;
}

float DistanceToSegment(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) {
    const glm::vec2 ab = b - a;
    // Clamping t makes points beyond an end measure to that end. The segment must have length, or
    // this divides by zero.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(a + ab * t - p);
}

bool NearRoad(const glm::vec2& p, float distance) {
    for (const RoadLink& l : RoadLinks())
        if (DistanceToSegment(p, NodePosition(l.a), NodePosition(l.b)) < distance) return true;
    return false;
}

std::vector<Tree> MakeTrees() {
    std::vector<Tree> out;
    // The park: a loose grid of trees.
    const glm::vec2 park = BlockCentre(1, 2);
    for (int i = -3; i <= 3; ++i)
        for (int j = -3; j <= 3; ++j) {
            const uint32_t s = uint32_t((i + 10) * 17 + (j + 10) * 3);
            const glm::vec2 jitter{4.0f * (Unit(s) - 0.5f), 4.0f * (Unit(s + 1) - 0.5f)};
            // Trees stand 12 apart and shift by at most 2 on each axis, so neighbours cannot meet.
            out.push_back({park + glm::vec2(i * 12.0f, j * 12.0f) + jitter, 5.0f + 4.0f * Unit(s + 2)});
        }
    // A ring of woods outside the town, leaving the lake shore open.
    const Area lake = LakeArea();
    for (int k = 0; k < 72; ++k) {
        const float a = float(k) / 72.0f * 6.2831853f;
        const float r = 330.0f + 120.0f * Unit(uint32_t(k) + 900);
        const glm::vec2 p{r * std::sin(a), r * std::cos(a)};
        // A rejected tree is dropped, not moved. Seeds come from k, not from the list size, so
        // dropping one leaves the others unchanged.
        if (lake.Contains(p, 25.0f) || NearRoad(p, 20.0f)) continue;
        out.push_back({p, 6.0f + 5.0f * Unit(uint32_t(k) + 1900)});
    }
    return out;
}

std::vector<PedestrianSpot> MakePedestrians() {
    // On pavements halfway along block sides, never near a corner, facing along the road.
    const float side = kRoadHalfWidth + kPavementWidth * 0.5f;
    std::vector<PedestrianSpot> out;
    auto add = [&](int bx, int bz, char edge, float along, bool female) {
        const glm::vec2 c = BlockCentre(bx, bz);
        // Half the spacing reaches the road's centre line; taking off side steps back to the
        // middle of the pavement.
        const float inner = kSpacing * 0.5f - side;  // block centre to pavement centre
        glm::vec2 p = c;
        float heading = 0.0f;
        switch (edge) {
            case 'N': p += glm::vec2(along, inner); heading = 90.0f; break;
            case 'S': p += glm::vec2(along, -inner); heading = 270.0f; break;
            case 'E': p += glm::vec2(inner, along); heading = 0.0f; break;
            // Any letter other than N, S or E lands on the west edge.
            default: p += glm::vec2(-inner, along); heading = 180.0f; break;
        }
        // The seed is the spot's place in the list, so inserting or reordering add calls changes
        // this value for the spots that move.
        out.push_back({p, heading, 4.0f + 3.0f * Unit(uint32_t(out.size()) + 77), female});
    };
    add(1, 1, 'N', -8.0f, false);
    add(1, 1, 'E', 10.0f, true);
    add(2, 1, 'S', 5.0f, false);
    add(2, 2, 'W', -12.0f, true);
    add(0, 2, 'E', 0.0f, false);
    add(0, 0, 'N', 14.0f, true);
    add(2, 3, 'S', -6.0f, false);
    add(3, 2, 'W', 8.0f, true);
    add(1, 3, 'E', -10.0f, false);
    add(3, 0, 'N', 0.0f, true);
    add(0, 3, 'S', 12.0f, true);
    add(2, 0, 'W', -4.0f, false);
    return out;
}

}  // namespace

// Row by row, the inverse of NodePosition. ix must stay below kGridSize, or the index silently
// names a node in the next row.
int NodeIndex(int ix, int iz) { return iz * kGridSize + ix; }

glm::vec2 NodePosition(int node) {
    return {kGridOrigin + kSpacing * float(node % kGridSize), kGridOrigin + kSpacing * float(node / kGridSize)};
}

int NodeCount() { return kGridSize * kGridSize; }

const std::vector<RoadLink>& RoadLinks() {
    static const std::vector<RoadLink> links = [] {
        std::vector<RoadLink> out;
        for (int iz = 0; iz < kGridSize; ++iz)
            for (int ix = 0; ix < kGridSize; ++ix) {
                // Linking only towards higher ix and iz lists each road once, with a the lower
                // index.
                if (ix + 1 < kGridSize) out.push_back({NodeIndex(ix, iz), NodeIndex(ix + 1, iz)});
                if (iz + 1 < kGridSize) out.push_back({NodeIndex(ix, iz), NodeIndex(ix, iz + 1)});
            }
        return out;
    }();
    return links;
}

const std::vector<Building>& Buildings() {
    static const std::vector<Building> b = MakeBuildings();
    return b;
}

const std::vector<Tree>& Trees() {
    static const std::vector<Tree> t = MakeTrees();
    return t;
}

Area LakeArea() { return {{300.0f, -150.0f}, {450.0f, 150.0f}}; }

const std::vector<GuardRail>& LakeGuardRails() {
    static const std::vector<GuardRail> rails = [] {
        // The stretch of the west shore each road ending towards the lake faces: a
        // block's width either side of it, kept to the shore (and a little round its
        // ends). Roads end towards the lake where a node has no road on to the east.
        const Area lake = LakeArea();
        const float x = lake.min.x - kGuardRailSetback;
        std::vector<glm::vec2> spans;  // (from z, to z)
        for (int iz = 0; iz < kGridSize; ++iz) {
            const glm::vec2 end = NodePosition(NodeIndex(kGridSize - 1, iz));
            if (end.x >= lake.min.x || end.y < lake.min.y - 0.5f * kSpacing || end.y > lake.max.y + 0.5f * kSpacing)
                continue;
            const float from = std::max(end.y - 0.5f * kSpacing, lake.min.y - kGuardRailSetback);
            const float to = std::min(end.y + 0.5f * kSpacing, lake.max.y + kGuardRailSetback);
            // Rows come in rising z, so only the last span can touch the new one. Neighbouring
            // rows meet at the half-way point, and the 0.01 absorbs rounding there.
            if (!spans.empty() && from <= spans.back().y + 0.01f) spans.back().y = std::max(spans.back().y, to);
            else if (to > from) spans.push_back({from, to});
        }
        std::vector<GuardRail> out;
        for (const glm::vec2& span : spans) {
            // Rounding up keeps pieces no longer than kGuardRailPiece: a span of 2.5 pieces
            // becomes three equal ones.
            const int pieces = std::max(1, int(std::ceil((span.y - span.x) / kGuardRailPiece)));
            const float step = (span.y - span.x) / float(pieces);
            for (int i = 0; i < pieces; ++i)
                out.push_back({{x, span.x + step * float(i)}, {x, span.x + step * float(i + 1)}});
        }
        return out;
    }();
    return rails;
}

const std::vector<PedestrianSpot>& PedestrianSpots() {
    static const std::vector<PedestrianSpot> p = MakePedestrians();
    return p;
}

// The whole circle of the given radius must fit on the ground. Roads are not tested, so a point on
// a road can pass.
bool IsOpenGround(const glm::vec2& p, float radius) {
    if (LakeArea().Contains(p, radius)) return false;
    if (std::abs(p.x) > kGroundExtent - radius || std::abs(p.y) > kGroundExtent - radius) return false;
    for (const Building& b : Buildings()) {
        // Growing the box by radius keeps its corners square, so the test is a little strict
        // diagonally off a corner.
        const glm::vec2 half{b.size.x * 0.5f + radius, b.size.z * 0.5f + radius};
        if (std::abs(p.x - b.centre.x) < half.x && std::abs(p.y - b.centre.z) < half.y) return false;
    }
    for (const Tree& t : Trees())
        if (glm::length(t.position - p) < radius + 0.5f) return false;
    return true;
}

}  // namespace hh::city
