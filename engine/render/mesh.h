#pragma once
// Triangle mesh data. Vertices and normals may change every frame (water); bump
// `version` (or call MarkChanged) so the renderer uploads them again.

#include <glm/glm.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace hh {

class Mesh {
public:
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;  // per vertex, optional
    std::vector<glm::vec2> uvs;     // optional
    std::vector<uint32_t> indices;  // triangles
    uint64_t version = 0;

    void MarkChanged() { ++version; }
    // Smooth normals from the triangles (area-weighted, shared vertices averaged);
    // marks the mesh changed.
    void RecalculateNormals();
    // Bounds are computed from the vertices when asked; this marks the mesh changed so
    // the renderer's culling sphere follows moved vertices.
    void RecalculateBounds() { MarkChanged(); }
    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;
};

inline void Mesh::RecalculateNormals() {
    // Runs every frame on moving water: one pass over the triangles, one over the vertices.
    const size_t n = vertices.size();
    normals.assign(n, glm::vec3(0.0f));
    const glm::vec3* v = vertices.data();
    glm::vec3* out = normals.data();
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= n || b >= n || c >= n) continue;
        const glm::vec3 f = glm::cross(v[b] - v[a], v[c] - v[a]);
        out[a] += f;
        out[b] += f;
        out[c] += f;
    }
    for (size_t i = 0; i < n; ++i) {
        const float len2 = glm::dot(out[i], out[i]);
        out[i] = len2 > 1e-24f ? out[i] * (1.0f / std::sqrt(len2)) : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    MarkChanged();
}

inline glm::vec3 Mesh::boundsMin() const {
    glm::vec3 m(0.0f);
    if (vertices.empty()) return m;
    m = vertices.front();
    for (auto& v : vertices) m = glm::min(m, v);
    return m;
}

inline glm::vec3 Mesh::boundsMax() const {
    glm::vec3 m(0.0f);
    if (vertices.empty()) return m;
    m = vertices.front();
    for (auto& v : vertices) m = glm::max(m, v);
    return m;
}

}  // namespace hh
