#pragma once
// The GPU copies of meshes and textures: a mesh is uploaded when first drawn and again
// when its version changes; a texture when first used and again when the texture
// library changes. Copies of meshes nobody holds any more are swept now and then.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/render_device.h"

namespace hh {

struct GpuVertex {
    glm::vec3 pos;
    glm::vec3 normal;
    uint32_t color;
    glm::vec2 uv;
};

// Vertex i of a mesh as the GPU takes it: a missing normal points up, a missing colour
// is white.
GpuVertex GpuVertexOf(const Mesh& m, size_t i);
// Appends the mesh's triangles, numbered from `base`. Indices past the vertex list would
// read outside the buffer: those triangles are dropped.
void AppendTriangles(const Mesh& m, uint32_t base, std::vector<uint32_t>& idx);

// The vertex array and buffers of a GPU mesh, laid out for GpuVertex.
void CreateVao(GpuMesh& g);
// Uploads vertices and indices; bounds from the vertices.
void Fill(GpuMesh& g, const std::vector<GpuVertex>& v, const std::vector<uint32_t>& idx);
void FreeMesh(GpuMesh& m);

class GpuResources {
public:
    GpuResources() = default;
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    // The GPU copy of a renderer's mesh, uploaded again when the mesh changed.
    GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
    // The texture of that name in the library; 0 when there is none.
    GLuint Texture(const std::string& name);
    // Drops GPU copies of meshes nobody holds any more.
    void SweepMeshes();

private:
    struct GpuTexture {
        GLuint id = 0;
        uint64_t revision = 0;
        bool valid = false;
    };
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<std::string, GpuTexture> textures_;
};

}  // namespace hh
