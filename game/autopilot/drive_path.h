#pragma once
// A path on the ground for the autopilot to follow: points every `kStep` metres on the
// (x, z) plane with the signed curvature at each (+ bends to the right, 1/m).

#include <glm/glm.hpp>

#include <vector>

namespace hh::autopilot {

class DrivePath {
public:
    static constexpr float kStep = 0.5f;  // metres between points

    DrivePath() = default;
    // Resamples a polyline to kStep spacing and works out the curvature.
    static DrivePath FromPolyline(const std::vector<glm::vec2>& polyline);

    bool Empty() const { return points_.size() < 2; }
    float Length() const;
    glm::vec2 At(float s) const;         // clamped to the ends
    glm::vec2 Direction(float s) const;  // unit
    float Curvature(float s) const;
    // Largest |curvature| over [s, s + ahead].
    float MaxCurvature(float s, float ahead) const;
    // Arc length of the point nearest to `p` within [from, to].
    float Project(const glm::vec2& p, float from, float to) const;
    const std::vector<glm::vec2>& Points() const { return points_; }

private:
    std::vector<glm::vec2> points_;
    std::vector<float> curvature_;
};

}  // namespace hh::autopilot
