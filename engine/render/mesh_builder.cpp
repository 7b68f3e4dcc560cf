/*
 * Turns simple shapes into triangles appended to one growing mesh. Corners are computed in local
 * space, put through the top of the transform stack by P and passed to FlatFace, which derives one
 * normal per face and gives the face its own vertices, so edges stay hard. Grid is the exception:
 * it writes shared vertices itself and takes its normal through N. Positions are final once
 * appended, so a Push affects only later shapes. Build hands the mesh over and starts a new one.
 */
#include "engine/render/mesh_builder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace hh {
namespace {
constexpr float kTau = 6.28318530718f;
}

// Applied to a point from right to left: scale, rotation, offset, then the enclosing transform.
// With scale 2 and offset (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0) in the enclosing
// frame.
void MeshBuilder::Push(const glm::vec3& offset, const glm::quat& rotation, const glm::vec3& scale) {
    stack_.push_back(stack_.back() * glm::translate(glm::mat4(1.0f), offset) * glm::mat4_cast(rotation) *
                     glm::scale(glm::mat4(1.0f), scale));
}

void MeshBuilder::Pop() {
    // The identity at the bottom stays, since P, N and Push read stack_.back() without a test.
    if (stack_.size() > 1) stack_.pop_back();
}

glm::vec3 MeshBuilder::P(const glm::vec3& p) const { return glm::vec3(stack_.back() * glm::vec4(p, 1.0f)); }

glm::vec3 MeshBuilder::N(const glm::vec3& n) const {
    // The inverse transpose keeps a normal perpendicular to its surface under uneven scale, where
    // the plain matrix would tilt it. It needs an invertible transform, so no scale axis may be
    // zero.
    return glm::normalize(glm::mat3(glm::transpose(glm::inverse(stack_.back()))) * n);
}

void MeshBuilder::FlatFace(const std::vector<glm::vec3>& pts, const glm::vec4& color) {
    if (pts.size() < 3) return;
    glm::vec3 n = glm::cross(pts[1] - pts[0], pts[2] - pts[0]);
    // A face seen edge-on from its first corner still gets a sound normal.
    for (size_t i = 3; glm::dot(n, n) < 1e-12f && i < pts.size(); ++i) n = glm::cross(pts[1] - pts[0], pts[i] - pts[0]);
    // All corners on one line or point: nothing is appended, so callers can't count on a face
    // having been added.
    if (glm::dot(n, n) < 1e-12f) return;
    n = glm::normalize(n);
    const auto base = static_cast<uint32_t>(mesh_.vertices.size());
    for (const glm::vec3& p : pts) {
        mesh_.vertices.push_back(p);
        mesh_.normals.push_back(n);
        mesh_.colors.push_back(color);
        mesh_.uvs.push_back(glm::vec2(0.0f));
    }
    // A fan from the first corner, which is why the outline must be convex: four points give (0,
    // 1, 2) and (0, 2, 3).
    for (uint32_t i = 1; i + 1 < pts.size(); ++i) mesh_.indices.insert(mesh_.indices.end(), {base, base + i, base + i + 1});
}

void MeshBuilder::Tri(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color) {
    FlatFace({P(a), P(b), P(c)}, color);
}

void MeshBuilder::Box(const glm::vec3& c, const glm::vec3& size, const glm::vec4& color, unsigned faces) {
    const glm::vec3 h = size * 0.5f;
    // Corner by signs: for size (2, 4, 6) around the origin, v(1, -1, 1) is (1, -2, 3) before the
    // transform.
    auto v = [&](float x, float y, float z) { return P(c + glm::vec3(x * h.x, y * h.y, z * h.z)); };
    // Each face listed so that its cross product points outwards.
    if (faces & kRight) FlatFace({v(1, -1, -1), v(1, 1, -1), v(1, 1, 1), v(1, -1, 1)}, color);
    if (faces & kLeft) FlatFace({v(-1, -1, 1), v(-1, 1, 1), v(-1, 1, -1), v(-1, -1, -1)}, color);
    if (faces & kTop) FlatFace({v(-1, 1, -1), v(-1, 1, 1), v(1, 1, 1), v(1, 1, -1)}, color);
    if (faces & kBottom) FlatFace({v(-1, -1, 1), v(-1, -1, -1), v(1, -1, -1), v(1, -1, 1)}, color);
    if (faces & kFront) FlatFace({v(1, -1, 1), v(1, 1, 1), v(-1, 1, 1), v(-1, -1, 1)}, color);
    if (faces & kBack) FlatFace({v(-1, -1, -1), v(-1, 1, -1), v(1, 1, -1), v(1, -1, -1)}, color);
}

void MeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                       const glm::vec4& color, const glm::vec2& uvScale) {
    const auto base = static_cast<uint32_t>(mesh_.vertices.size());
    FlatFace({P(a), P(b), P(c), P(d)}, color);
    // FlatFace drops a degenerate quad, and then these four uv slots don't exist.
    if (mesh_.vertices.size() == base + 4) {
        mesh_.uvs[base] = glm::vec2(0.0f, 0.0f);
        mesh_.uvs[base + 1] = glm::vec2(0.0f, uvScale.y);
        mesh_.uvs[base + 2] = glm::vec2(uvScale.x, uvScale.y);
        mesh_.uvs[base + 3] = glm::vec2(uvScale.x, 0.0f);
    }
}

void MeshBuilder::Prism(const std::vector<glm::vec2>& outline, float x0, float x1, const glm::vec4& color) {
    if (outline.size() < 3) return;
    if (x1 < x0) std::swap(x0, x1);
    // Work with a counter-clockwise outline in the (z, y) plane, whichever way it came.
    std::vector<glm::vec2> o = outline;
    // Twice the signed area by the shoelace sum; only its sign matters. (0, 0), (1, 0), (1, 1)
    // gives +1, counter-clockwise, and the reverse order gives -1.
    float area = 0.0f;
    for (size_t i = 0; i < o.size(); ++i) {
        const glm::vec2& a = o[i];
        const glm::vec2& b = o[(i + 1) % o.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0.0f) std::reverse(o.begin(), o.end());
    const size_t n = o.size();
    auto at = [&](float x, const glm::vec2& zy) { return P(glm::vec3(x, zy.y, zy.x)); };
    // Counter-clockwise in (z, y) faces -x; the +x cap runs the other way.
    std::vector<glm::vec3> capLo, capHi;
    for (size_t i = 0; i < n; ++i) capLo.push_back(at(x0, o[i]));
    for (size_t i = n; i-- > 0;) capHi.push_back(at(x1, o[i]));
    FlatFace(capLo, color);
    FlatFace(capHi, color);
    for (size_t i = 0; i < n; ++i) {
        const size_t a = i, b = (i + 1) % n;
        // Along the axis first, then on to the next outline point: with the counter-clockwise
        // order set above, this turns each side's normal outwards.
        FlatFace({at(x0, o[a]), at(x1, o[a]), at(x1, o[b]), at(x0, o[b])}, color);
    }
}

void MeshBuilder::Cylinder(const glm::vec3& c, float r, float len, int axis, int segs, const glm::vec4& color,
                           Caps caps) {
    segs = std::max(3, segs);
    // Local frame: u, v across, w along the axis, right-handed (u x v = w).
    glm::vec3 u(1, 0, 0), v(0, 1, 0), w(0, 0, 1);
    // The axes are permuted in cyclic order, which keeps the frame right-handed; another order
    // would turn the faces inwards. Any axis other than 0 or 1 runs along z.
    if (axis == 0) { u = {0, 1, 0}; v = {0, 0, 1}; w = {1, 0, 0}; }
    if (axis == 1) { u = {0, 0, 1}; v = {1, 0, 0}; w = {0, 1, 0}; }
    const glm::vec3 lo = c - w * (len * 0.5f), hi = c + w * (len * 0.5f);
    std::vector<glm::vec3> ring(segs);
    for (int i = 0; i < segs; ++i) {
        const float a = kTau * i / segs;
        ring[i] = (u * std::cos(a) + v * std::sin(a)) * r;
    }
    for (int i = 0; i < segs; ++i) {
        const glm::vec3& a = ring[i];
        // The modulo closes the ring: with 8 segments, side 7 joins corner 7 to corner 0.
        const glm::vec3& b = ring[(i + 1) % segs];
        FlatFace({P(lo + a), P(lo + b), P(hi + b), P(hi + a)}, color);
    }
    if (caps == Caps::kBoth || caps == Caps::kHigh) {
        std::vector<glm::vec3> top;
        for (int i = 0; i < segs; ++i) top.push_back(P(hi + ring[i]));
        FlatFace(top, color);
    }
    if (caps == Caps::kBoth || caps == Caps::kLow) {
        std::vector<glm::vec3> bottom;
        // Walked backwards, because the ring runs counter-clockwise seen from the high end and
        // this cap must face the other way.
        for (int i = segs; i-- > 0;) bottom.push_back(P(lo + ring[i]));
        FlatFace(bottom, color);
    }
}

void MeshBuilder::Cone(const glm::vec3& base, float r, float h, int segs, const glm::vec4& color) {
    segs = std::max(3, segs);
    const glm::vec3 tip = base + glm::vec3(0, h, 0);
    std::vector<glm::vec3> bottom;
    for (int i = 0; i < segs; ++i) {
        const float a0 = kTau * i / segs, a1 = kTau * (i + 1) / segs;
        const glm::vec3 p0 = base + glm::vec3(std::cos(a0), 0, std::sin(a0)) * r;
        const glm::vec3 p1 = base + glm::vec3(std::cos(a1), 0, std::sin(a1)) * r;
        Tri(p0, tip, p1, color);
        // Rising angles go from +x towards +z, which is clockwise seen from above, so the base
        // faces down without being reversed.
        bottom.push_back(P(p0));
    }
    FlatFace(bottom, color);
}

void MeshBuilder::Sphere(const glm::vec3& c, float r, int rings, int segs, const glm::vec4& color) {
    rings = std::max(2, rings);
    segs = std::max(3, segs);
    auto at = [&](int ring, int seg) {
        // Ring 0 is the pole at +y and ring `rings` the one at -y. With 4 rings, ring 2 has an
        // angle of half pi and lies on the equator.
        const float th = 3.14159265f * ring / rings;
        const float ph = kTau * seg / segs;
        return c + glm::vec3(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)) * r;
    };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segs; ++j) {
            const glm::vec3 a = at(i, j), b = at(i, j + 1), cc = at(i + 1, j + 1), d = at(i + 1, j);
            // At the top pole a and b coincide, so the first triangle has no area and FlatFace
            // drops it; the second is the visible one. In the last ring cc and d meet at the pole,
            // so one triangle is enough.
            if (i == 0) Tri(a, b, cc, color), Tri(a, cc, d, color);
            else if (i == rings - 1) Tri(a, b, d, color);
            else FlatFace({P(a), P(b), P(cc), P(d)}, color);
        }
    }
}

void MeshBuilder::Grid(const glm::vec2& size, int cx, int cz, const glm::vec4& color, const glm::vec2& uvScale) {
    cx = std::max(1, cx);
    cz = std::max(1, cz);
    const auto base = static_cast<uint32_t>(mesh_.vertices.size());
    // The grid is flat, so one transformed normal serves every vertex.
    const glm::vec3 up = N(glm::vec3(0, 1, 0));
    for (int z = 0; z <= cz; ++z) {
        for (int x = 0; x <= cx; ++x) {
            const float fx = float(x) / cx, fz = float(z) / cz;
            mesh_.vertices.push_back(P(glm::vec3((fx - 0.5f) * size.x, 0.0f, (fz - 0.5f) * size.y)));
            mesh_.normals.push_back(up);
            mesh_.colors.push_back(color);
            mesh_.uvs.push_back(glm::vec2(fx * uvScale.x, fz * uvScale.y));
        }
    }
    const uint32_t row = static_cast<uint32_t>(cx + 1);
    for (int z = 0; z < cz; ++z) {
        for (int x = 0; x < cx; ++x) {
            // With 2 x 1 cells a row holds 3 vertices; the second cell has i = base + 1 and gives
            // (1, 4, 5) and (1, 5, 2), counted from base.
            const uint32_t i = base + static_cast<uint32_t>(z) * row + static_cast<uint32_t>(x);
            // (x, z), (x, z+1), (x+1, z+1): cross product points up.
            mesh_.indices.insert(mesh_.indices.end(), {i, i + row, i + row + 1, i, i + row + 1, i + 1});
        }
    }
}

std::shared_ptr<Mesh> MeshBuilder::Build() {
    auto m = std::make_shared<Mesh>(std::move(mesh_));
    // Raises the version from 0 to 1.
    m->MarkChanged();
    // A moved-from mesh has no promised contents, so it is replaced. The transform stack is kept:
    // a Push still open also applies to the next mesh.
    mesh_ = Mesh{};
    return m;
}

}  // namespace hh
