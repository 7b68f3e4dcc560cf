#pragma once
// Triangle mesh data. Vertices and normals may change every frame (water); bump
// `version` (or call MarkChanged) so the renderer uploads them again.

#include <glm/glm.hpp>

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
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        const glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        const float len = glm::length(n);
        n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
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
