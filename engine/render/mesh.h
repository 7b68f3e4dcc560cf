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
    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;
};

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
