/*
 * Copies meshes and textures into OpenGL objects and keeps those copies current. Upload finds or
 * creates a mesh's entry and, when the version differs, builds vertices with GpuVertexOf and
 * indices with AppendTriangles, then hands both to Fill, which also works out the bounds. Texture
 * does the like by name, against the library's revision. CreateVao has to run before Fill, and
 * whatever makes, fills or frees GL objects needs the context current.
 */
#include "engine/render/gpu_resources.h"

#include <cstddef>

#include "engine/core/check.h"
#include "engine/render/mip_chain.h"
#include "engine/render/packed_color.h"
#include "engine/render/texture_library.h"

namespace hh {
namespace {

// A mesh at least this wide (metres) and at most this thin for its width lies flat, as
// ground, roads and lots do: it is drawn after what stands on it.
constexpr float kFlatWidth = 20.0f;
// A mesh 40 m wide may be 0.4 m high and still count as flat; at 0.5 m it does not.
constexpr float kFlatThinness = 0.01f;

}  // namespace

// An attribute list counts only when it is exactly as long as the vertex list: with 4 vertices and
// 3 normals, all four vertices get the default normal. `i` must be below the vertex count.
GpuVertex GpuVertexOf(const Mesh& m, size_t i) {
    const size_t n = m.vertices.size();
    GpuVertex v;
    v.pos = m.vertices[i];
    v.normal = m.normals.size() == n ? m.normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
    v.color = m.colors.size() == n ? PackColor(m.colors[i]) : 0xFFFFFFFFu;
    v.uv = m.uvs.size() == n ? m.uvs[i] : glm::vec2(0.0f);
    return v;
}

void AppendTriangles(const Mesh& m, uint32_t base, std::vector<uint32_t>& idx) {
    const size_t n = m.vertices.size();
    // Adding to `t` rather than subtracting from the size keeps an empty list from wrapping round.
    // A trailing partial triangle is left out: 7 indices give two triangles.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
        if (m.indices[t] < n && m.indices[t + 1] < n && m.indices[t + 2] < n)
            idx.insert(idx.end(), {base + m.indices[t], base + m.indices[t + 1], base + m.indices[t + 2]});
}

void CreateVao(GpuMesh& g) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // The vertex array records this binding, so later code need only bind the array to reach the
    // indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    const GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    // Normalised: a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    glBindVertexArray(0);
}

void Fill(GpuMesh& g, const std::vector<GpuVertex>& v, const std::vector<uint32_t>& idx) {
    glm::vec3 lo(0.0f), hi(0.0f);
    // Starting from a real vertex keeps the origin out of the box of a mesh that lies far from it.
    if (!v.empty()) lo = hi = v[0].pos;
    for (const GpuVertex& x : v) {
        lo = glm::min(lo, x.pos);
        hi = glm::max(hi, x.pos);
    }
    const size_t n = v.size();
    // Meshes that change after their first upload (water) get a buffer that is
    // rewritten in place.
    const GLenum usage = g.uploads > 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // The second upload allocates again even if the data fits, to switch the buffer to dynamic
    // use. With 100, 80, 90 and 85 vertices in turn, the first three allocate and the fourth
    // rewrites in place.
    if (n > g.vertexCapacity || g.uploads == 1) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(GpuVertex)), v.data(), usage);
        g.vertexCapacity = n;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(n * sizeof(GpuVertex)), v.data());
    }
    if (idx.size() > g.indexCapacity || g.uploads <= 1) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), usage);
        g.indexCapacity = idx.size();
    } else {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(idx.size() * 4), idx.data());
    }
    glBindVertexArray(0);
    // The buffer may hold stale indices past this count after a smaller rewrite, so draws must go
    // by the count, not the capacity.
    g.indexCount = static_cast<GLsizei>(idx.size());
    g.centre = (lo + hi) * 0.5f;
    g.radius = glm::length(hi - lo) * 0.5f;
    const float wide = std::max(hi.x - lo.x, hi.z - lo.z);
    g.flat = wide >= kFlatWidth && hi.y - lo.y <= kFlatThinness * wide;
    ++g.uploads;
}

void FreeMesh(GpuMesh& m) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
}

GpuResources::~GpuResources() {
    for (auto& [k, m] : meshes_) FreeMesh(m);
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
}

// `mesh` must not be null. The map keeps its elements in place as it grows, so the returned
// pointer holds until the entry is swept.
GpuMesh* GpuResources::Upload(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& g = meshes_[mesh.get()];
    if (g.vao != 0 && g.source.lock() != mesh) {  // a new mesh at a freed address
        FreeMesh(g);
        g = GpuMesh{};
    }
    if (g.vao == 0) {
        g.source = mesh;
        CreateVao(g);
    }
    // Edits to a mesh are seen only through its version; changing vertices without changing it
    // leaves the old copy in use.
    if (g.version == mesh->version) return &g;
    const Mesh& m = *mesh;
    std::vector<GpuVertex> v(m.vertices.size());
    for (size_t i = 0; i < v.size(); ++i) v[i] = GpuVertexOf(m, i);
    std::vector<uint32_t> idx;
    idx.reserve(m.indices.size());
    AppendTriangles(m, 0, idx);
    Fill(g, v, idx);
    g.version = m.version;
    return &g;
}

void GpuResources::SweepMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            FreeMesh(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

GLuint GpuResources::Texture(const std::string& name) {
    GpuTexture& t = textures_[name];
    // A failed lookup is remembered too, so an unknown name is looked up again only once the
    // library's revision changes.
    if (t.id != 0 && t.revision == TextureLibrary::Revision()) return t.valid ? t.id : 0;
    if (t.id == 0) glGenTextures(1, &t.id);
    t.revision = TextureLibrary::Revision();
    const TextureData* d = TextureLibrary::Get(name);
    t.valid = d != nullptr;
    if (!HH_CHECK(d, "render: unknown texture \"" + name + "\"")) return 0;
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, d->width, d->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, d->rgba.data());
    const GLint wrap = d->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (d->smooth) {
        // The smaller levels are averaged here rather than by glGenerateMipmap: a
        // software driver draws them with a blit program it must first compile,
        // which costs the first frame far more than these few small textures do.
        const std::vector<MipLevel> levels = MipChain(d->width, d->height, d->rgba);
        for (size_t l = 0; l < levels.size(); ++l)
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(l + 1), GL_RGBA8, levels[l].width, levels[l].height, 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, levels[l].rgba.data());
        // Tells GL where the chain ends; levels missing below the maximum would make the texture
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()));
        // One mip level a lookup: half the texel reads of trilinear filtering, and
        // the difference hardly shows on these soft textures.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        // GL's default minifying filter reads mip levels, and none are uploaded here.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return t.id;
}

}  // namespace hh
