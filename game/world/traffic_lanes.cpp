/*
 * Turns the road grid into one list of drivable segments, with junctions, crossings and pavements
 * that refer to each other by index. Build runs in a fixed order because later stages look up what
 * earlier ones stored: lanes, the turns joining them, the conflict tables, the crossings, and last
 * the pavements with their links. TownLanes keeps the result and hands it out read-only, so an
 * index stays good for the whole run. To drive, a caller moves a distance along a segment, asks At
 * and Direction for place and heading, and takes the following segment from `next`.
 */
#include "game/world/traffic_lanes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/world/road_geometry.h"

namespace hh::traffic {

namespace {

// Two ways across a junction whose centre lines come closer than this cannot be used at
// once: a car is 1.8 m wide and its corners swing out in a turn.
constexpr float kConflictDistance = 2.6f;

using road_geometry::Cross;
using road_geometry::RightOf;

// Fills in the running distance per point: (0,0), (3,4), (3,10) give 0, 5, 11 and a length of 11.
// It must run after the last point is added, and on at least one point, since back() needs an
// element.
void Finish(Segment& s) {
    s.distance.assign(s.points.size(), 0.0f);
    for (size_t i = 1; i < s.points.size(); ++i)
        s.distance[i] = s.distance[i - 1] + glm::length(s.points[i] - s.points[i - 1]);
    s.length = s.distance.back();
}

float ClosestApproach(const Segment& a, const Segment& b) {
    // Both resampled every half metre so that the point-to-point distance is close to the
    // true one.
    float best = std::numeric_limits<float>::max();
    // Sampling can overstate the closest distance a little but never understate it. Two 18 m ways
    // take about 37 by 37 samples, a cost paid only while the network is built.
    for (float s = 0.0f; s <= a.length; s += 0.5f)
        for (float t = 0.0f; t <= b.length; t += 0.5f) best = std::min(best, glm::length(a.At(s) - b.At(t)));
    return best;
}

LaneNetwork Build() {
    LaneNetwork net;
    const int nodes = city::NodeCount();
    net.junctions.resize(size_t(nodes));
    for (int n = 0; n < nodes; ++n) {
        net.junctions[size_t(n)].node = n;
        net.junctions[size_t(n)].centre = city::NodePosition(n);
    }

    // Lanes, both ways on every road.
    for (const city::RoadLink& link : city::RoadLinks())
        for (int flip = 0; flip < 2; ++flip) {
            Segment s;
            s.kind = Segment::Kind::Lane;
            s.fromNode = flip ? link.b : link.a;
            s.toNode = flip ? link.a : link.b;
            const glm::vec2 a = city::NodePosition(s.fromNode), b = city::NodePosition(s.toNode);
            const glm::vec2 d = glm::normalize(b - a), r = RightOf(d);
            s.points = {a + d * kBoxHalf + r * kLaneOffset, b - d * kBoxHalf + r * kLaneOffset};
            Finish(s);
            net.lanes.push_back(int(net.segments.size()));
            net.segments.push_back(std::move(s));
            ++net.junctions[size_t(flip ? link.a : link.b)].legs;
        }

    // Ways across each junction: from every lane arriving to every lane leaving, except
    // straight back.
    for (int in : net.lanes)
        for (int out : net.lanes) {
            // These references point into net.segments, which the push_back ending this pass may
            // reallocate, so what is needed from them goes into t before that.
            const Segment& li = net.segments[size_t(in)];
            const Segment& lo = net.segments[size_t(out)];
            if (lo.fromNode != li.toNode || lo.toNode == li.fromNode) continue;
            Segment t;
            t.kind = Segment::Kind::Turn;
            t.junction = li.toNode;
            t.fromNode = li.fromNode;
            t.toNode = lo.toNode;
            t.inLane = in;
            t.outLane = out;
            const glm::vec2 dIn = li.Direction(li.length), dOut = lo.Direction(0.0f);
            const glm::vec2 p0 = li.points.back(), p1 = lo.points.front();
            const float turn = Cross(dIn, dOut);
            // For unit vectors the cross product is the sine of the angle between them, so
            // anything within 30 degrees counts as straight on. The way straight back would also
            // come out near zero, but it was skipped above.
            if (std::abs(turn) < 0.5f) {
                t.turn = Segment::Turn::Straight;
                t.points = {p0, p1};
            } else {
                const bool right = turn < 0.0f;  // heading turns clockwise seen from above
                t.turn = right ? Segment::Turn::Right : Segment::Turn::Left;
                // For roads at right angles the arc's centre is a corner of the box. With a half
                // width of 9 and, say, a lane offset of 2, a right turn has radius 7 and a left
                // turn 11, and each ends where the leaving lane starts.
                const float radius = right ? kBoxHalf - kLaneOffset : kBoxHalf + kLaneOffset;
                // A quarter circle, points about every half metre.
                road_geometry::AppendArc(t.points, p0 + RightOf(dIn) * (right ? radius : -radius), p0, p1, right,
                                         4, true);
            }
            Finish(t);
            t.next = {out};
            const int index = int(net.segments.size());
            net.segments[size_t(in)].next.push_back(index);
            net.junctions[size_t(t.junction)].turns.push_back(index);
            net.segments.push_back(std::move(t));
        }

    for (Junction& j : net.junctions) {
        const size_t n = j.turns.size();
        // Rows and columns are positions in j.turns, not segment indices. The diagonal stays
        // false, so a way never conflicts with itself.
        j.conflict.assign(n, std::vector<bool>(n, false));
        for (size_t a = 0; a < n; ++a)
            for (size_t b = a + 1; b < n; ++b) {
                const Segment& ta = net.segments[size_t(j.turns[a])];
                const Segment& tb = net.segments[size_t(j.turns[b])];
                // Ways from the same lane part in single file: the car behind follows
                // the one in front until it has turned off. Ways onto the same lane merge.
                const bool c = ta.inLane != tb.inLane &&
                               (ta.outLane == tb.outLane || ClosestApproach(ta, tb) < kConflictDistance);
                j.conflict[a][b] = j.conflict[b][a] = c;
            }
    }

    // Crossings over every leg of every junction.
    for (Junction& j : net.junctions)
        for (int m = 0; m < nodes; ++m) {
            // Every node is tried as a neighbour; -1 means that no road joins the two.
            const int out = net.LaneBetween(j.node, m);
            if (out < 0) continue;
            Crossing c;
            c.junction = j.node;
            c.leg = m;
            c.roadAxis = RoadAxis(j.node, m);
            const glm::vec2 u = glm::normalize(city::NodePosition(m) - j.centre), w = RightOf(u);
            // Seen looking out from the junction, ends[0] is on the right-hand pavement and
            // ends[1] on the left. Both lie 10.6 m out from the node: 9 plus half of 0.4 + 2.8.
            c.ends[0] = j.centre + u * kCrossingAlong + w * kWalkOffset;
            c.ends[1] = j.centre + u * kCrossingAlong - w * kWalkOffset;
            c.lanes = {out, net.LaneBetween(m, j.node)};
            j.crossings.push_back(int(net.crossings.size()));
            net.crossings.push_back(c);
        }

    // Pavements: both sides of every road, then what meets each end.
    for (const city::RoadLink& link : city::RoadLinks())
        for (float side : {1.0f, -1.0f}) {
            const glm::vec2 a = city::NodePosition(link.a), b = city::NodePosition(link.b);
            const glm::vec2 d = glm::normalize(b - a), r = RightOf(d) * side;
            Walkway w;
            w.nodes[0] = link.a;
            w.nodes[1] = link.b;
            w.ends[0] = a + d * kCrossingAlong + r * kWalkOffset;
            w.ends[1] = b - d * kCrossingAlong + r * kWalkOffset;
            net.walkways.push_back(w);
        }
    // Finds the walkway with an end at `p` by `node`. The 0.1 m tolerance absorbs rounding, as the
    // same spot is worked out here along a different road. `end` is written only on a match.
    auto findEnd = [&](int node, const glm::vec2& p, int& end) {
        for (size_t i = 0; i < net.walkways.size(); ++i)
            for (int e = 0; e < 2; ++e)
                if (net.walkways[i].nodes[e] == node && glm::length(net.walkways[i].ends[e] - p) < 0.1f) {
                    end = e;
                    return int(i);
                }
        return -1;
    };
    for (Walkway& w : net.walkways)
        for (int e = 0; e < 2; ++e) {
            const int node = w.nodes[e], other = w.nodes[1 - e];
            const glm::vec2 c = city::NodePosition(node);
            const glm::vec2 u = glm::normalize(city::NodePosition(other) - c);
            // Only the sideways offset is left, so `side` points from the road's centre line to
            // this pavement. On the east pavement of a road leaving north, `side` is east, and the
            // corner sought is on the north side of the road leaving east; without such a road it
            // stays -1.
            const glm::vec2 rel = w.ends[e] - c - u * kCrossingAlong;
            const glm::vec2 side = glm::normalize(rel);
            w.corner[e] = findEnd(node, c + side * kCrossingAlong + u * kWalkOffset, w.cornerEnd[e]);
            int acrossEnd = 0;
            // Mirrored over the centre line, this is the same road's other pavement. Both store
            // their nodes in the same order, so the end found is `e` again and acrossEnd can be
            // dropped.
            w.across[e] = findEnd(node, c + u * kCrossingAlong - side * kWalkOffset, acrossEnd);
            for (int ci : net.junctions[size_t(node)].crossings)
                if (net.crossings[size_t(ci)].leg == other) w.crossing[e] = ci;
        }
    return net;
}

}  // namespace

// Finds the first point farther along than `s` and interpolates from the one before. With
// distances 0, 4, 10 and s = 7, k is 2 and t is 0.5. At s = 10 no point is farther, and the clamp
// on k falls back to the last piece.
glm::vec2 Segment::At(float s) const {
    if (points.size() < 2) return points.empty() ? glm::vec2(0.0f) : points.front();
    s = std::clamp(s, 0.0f, length);
    const size_t i = size_t(std::upper_bound(distance.begin(), distance.end(), s) - distance.begin());
    const size_t k = std::clamp(i, size_t(1), points.size() - 1);
    const float span = distance[k] - distance[k - 1];
    const float t = span > 1e-6f ? (s - distance[k - 1]) / span : 0.0f;
    return points[k - 1] + (points[k] - points[k - 1]) * t;
}

// Gives the heading of the straight piece under `s`, so on an arc it changes in steps. Exactly on
// an inner point, the piece ahead counts.
glm::vec2 Segment::Direction(float s) const {
    if (points.size() < 2) return {0.0f, 1.0f};
    s = std::clamp(s, 0.0f, length);
    const size_t i = size_t(std::upper_bound(distance.begin(), distance.end(), s) - distance.begin());
    const size_t k = std::clamp(i, size_t(1), points.size() - 1);
    const glm::vec2 d = points[k] - points[k - 1];
    const float l = glm::length(d);
    return l > 1e-6f ? d / l : glm::vec2(0.0f, 1.0f);
}

int LaneNetwork::LaneBetween(int from, int to) const {
    for (int l : lanes)
        if (segments[size_t(l)].fromNode == from && segments[size_t(l)].toNode == to) return l;
    return -1;
}

// Searches only the ways out of `inLane`, so a pair that does not meet, or that would be a U-turn,
// gives -1.
int LaneNetwork::TurnBetween(int inLane, int outLane) const {
    if (inLane < 0 || size_t(inLane) >= segments.size()) return -1;
    for (int t : segments[size_t(inLane)].next)
        if (segments[size_t(t)].outLane == outLane) return t;
    return -1;
}

// The first call builds the network, and the reference stays valid until the program ends.
const LaneNetwork& TownLanes() {
    static const LaneNetwork net = Build();
    return net;
}

// The larger component decides and a tie counts as north-south, so the order of the nodes does not
// matter.
signal_plan::Axis RoadAxis(int a, int b) {
    const glm::vec2 d = city::NodePosition(b) - city::NodePosition(a);
    return std::abs(d.y) >= std::abs(d.x) ? signal_plan::Axis::NorthSouth : signal_plan::Axis::EastWest;
}

std::optional<LanePoint> NearestLanePoint(const glm::vec2& p, const glm::vec2& heading, float maxDistance) {
    const LaneNetwork& net = TownLanes();
    std::optional<LanePoint> best;
    float bestDistance = maxDistance;
    const bool anyWay = glm::dot(heading, heading) < 1e-8f;
    for (int l : net.lanes) {
        const Segment& s = net.segments[size_t(l)];
        const glm::vec2 a = s.points.front(), d = s.Direction(0.0f);
        // Only the sign is used, so `heading` need not be a unit vector. A lane exactly at right
        // angles is left out.
        if (!anyWay && glm::dot(d, heading) <= 0.0f) continue;
        // Lanes are straight, so projecting onto the start direction is enough. A point past
        // either end is measured to that end: 130 m along a 100 m lane becomes 100.
        const float along = std::clamp(glm::dot(p - a, d), 0.0f, s.length);
        const glm::vec2 q = a + d * along;
        const float dist = glm::length(q - p);
        if (dist < bestDistance) {
            bestDistance = dist;
            best = LanePoint{l, along, q, d};
        }
    }
    return best;
}

}  // namespace hh::traffic
