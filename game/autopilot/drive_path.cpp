/*
 * Turns a polyline into evenly spaced samples and answers queries on them by arc length.
 * FromPolyline fills one curvature value for each point, and the queries divide a distance by
 * kStep to get an index into either array. At interpolates between samples, while Direction and
 * Curvature change in steps. Project goes the other way, from a position to an arc length the
 * other queries accept.
 */
#include "game/autopilot/drive_path.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/world/road_geometry.h"

namespace hh::autopilot {

using road_geometry::Cross;

DrivePath DrivePath::FromPolyline(const std::vector<glm::vec2>& polyline) {
    DrivePath path;
    if (polyline.empty()) return path;
    path.points_.push_back(polyline.front());
    float carried = 0.0f;  // distance walked since the last emitted point
    for (size_t i = 1; i < polyline.size(); ++i) {
        glm::vec2 a = polyline[i - 1];
        const glm::vec2 b = polyline[i];
        float seg = glm::length(b - a);
        if (seg < 1e-6f) continue;
        const glm::vec2 dir = (b - a) / seg;
        // Spacing runs on across corners: after a 1.2 m segment with points at 0.5 and 1.0,
        // carried is 0.2, so the next segment gets its first point at 0.3.
        float t = kStep - carried;
        while (t <= seg) {
            path.points_.push_back(a + dir * t);
            t += kStep;
        }
        carried = seg - (t - kStep);
    }
    // Keeps the polyline's end when the last sample falls more than 5 cm short of it; a closer one
    // stands in for it, which avoids a tiny final segment.
    if (glm::length(path.points_.back() - polyline.back()) > 0.05f) path.points_.push_back(polyline.back());

    // Curvature from the turn between neighbouring segments, smoothed over 2 m so the
    // speed planner sees a bend's real radius rather than sampling noise. Heading grows
    // clockwise seen from above (+z north, +x east), so a right bend has Cross < 0.
    const size_t n = path.points_.size();
    std::vector<float> raw(n, 0.0f);
    for (size_t i = 1; i + 1 < n; ++i) {
        const glm::vec2 d0 = path.points_[i] - path.points_[i - 1];
        const glm::vec2 d1 = path.points_[i + 1] - path.points_[i];
        const float l0 = glm::length(d0), l1 = glm::length(d1);
        if (l0 < 1e-6f || l1 < 1e-6f) continue;
        const float ang = std::atan2(Cross(d0, d1), glm::dot(d0, d1));
        // Heading change over the mean length of both segments, negated to make right bends
        // positive: ang = -0.05 rad between 0.5 m segments gives 0.1, a 10 m radius. The two end
        // points keep 0.
        raw[i] = -ang / (0.5f * (l0 + l1));
    }
    path.curvature_.assign(n, 0.0f);
    const int w = 2;
    for (size_t i = 0; i < n; ++i) {
        float sum = 0.0f;
        int cnt = 0;
        for (int k = -w; k <= w; ++k) {
            const long j = long(i) + k;
            // Near the ends the window shrinks and cnt with it, so point 0 of a long path averages
            // three values instead of five.
            if (j < 0 || j >= long(n)) continue;
            sum += raw[size_t(j)];
            ++cnt;
        }
        path.curvature_[i] = sum / float(cnt);
    }
    return path;
}

float DrivePath::Length() const { return points_.size() < 2 ? 0.0f : kStep * float(points_.size() - 1); }

glm::vec2 DrivePath::At(float s) const {
    if (points_.empty()) return glm::vec2(0.0f);
    const float f = std::clamp(s / kStep, 0.0f, float(points_.size() - 1));
    // Capped so that i + 1 is still a point at the far end: with 5 points, s = 2.0 or more gives f
    // = 4, i = 3 and t = 1, which is the last point.
    const size_t i = std::min(size_t(f), points_.size() - 2);
    const float t = f - float(i);
    return points_[i] + (points_[i + 1] - points_[i]) * t;
}

glm::vec2 DrivePath::Direction(float s) const {
    if (points_.size() < 2) return {0.0f, 1.0f};
    const size_t i = std::min(size_t(std::clamp(s / kStep, 0.0f, float(points_.size() - 2))), points_.size() - 2);
    const glm::vec2 d = points_[i + 1] - points_[i];
    const float l = glm::length(d);
    // A segment too short to normalise yields +z instead of a division by almost zero.
    return l > 1e-6f ? d / l : glm::vec2(0.0f, 1.0f);
}

float DrivePath::Curvature(float s) const {
    if (curvature_.empty()) return 0.0f;
    const size_t i = std::min(size_t(std::clamp(s / kStep, 0.0f, float(curvature_.size() - 1))), curvature_.size() - 1);
    return curvature_[i];
}

float DrivePath::MaxCurvature(float s, float ahead) const {
    if (curvature_.empty()) return 0.0f;
    const long last = long(curvature_.size()) - 1;
    const long i0 = std::clamp(long(s / kStep), 0L, last);
    // Both ends round down and are included: s = 1.3 with ahead = 2 scans samples 2 to 6.
    const long i1 = std::clamp(long((s + ahead) / kStep), 0L, last);
    float m = 0.0f;
    for (long i = i0; i <= i1; ++i) m = std::max(m, std::abs(curvature_[size_t(i)]));
    return m;
}

float DrivePath::Project(const glm::vec2& p, float from, float to) const {
    if (points_.size() < 2) return 0.0f;
    const long last = long(points_.size()) - 2;
    // The window is rounded outward to whole segments. Keeping it narrow stops a path that passes
    // close to itself from matching on the wrong stretch.
    const long i0 = std::clamp(long(std::floor(from / kStep)), 0L, last);
    const long i1 = std::clamp(long(std::ceil(to / kStep)), 0L, last);
    float best = std::numeric_limits<float>::max();
    float bestS = from;
    for (long i = i0; i <= i1; ++i) {
        const glm::vec2 a = points_[size_t(i)], b = points_[size_t(i) + 1];
        const glm::vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(a + ab * t - p);
        // Strictly less, so of equally near segments the earliest wins.
        if (d < best) {
            best = d;
            bestS = (float(i) + t) * kStep;
        }
    }
    return bestS;
}

}  // namespace hh::autopilot
