#pragma once
// The device layer every stage of the GL renderer draws through: what a frame draws
// (GPU meshes, draw items, labels), the view volume's test, and RenderDevice, which
// owns the GL objects the stages share (the instance buffer, the picture quad, an
// empty vertex array) and remembers the state the lit draws last set. Needs the
// window's context current.

#include "engine/render/gl_api.h"
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace hh {

class RenderPrograms;
class TextMesh;

// Moving meshes of one kind and one material (pedestrians, cars of one model) drawn
// together as instances once there are at least this many in view.
constexpr size_t kMinInstances = 3;

struct GpuMesh {
    std::weak_ptr<Mesh> source;
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = ~uint64_t{0};
    GLsizei indexCount = 0;
    size_t vertexCapacity = 0, indexCapacity = 0;
    int uploads = 0;
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    bool flat = false;  // level and wide: a piece of ground (see Fill in gpu_resources.cpp)
};

// One mesh to draw this frame.
struct DrawItem {
    GpuMesh* gpu;
    const Material* material;
    glm::mat4 model;
    glm::vec3 centre;  // world bounding sphere
    float radius;
    bool castShadows;
    float depth = 0.0f;        // distance to the camera, for sorting
    const void* key = nullptr;  // its renderer
    uint64_t look = 0;          // hash of pose, mesh version and material; 0: still
};

struct LabelItem {
    const TextMesh* label;
    glm::vec3 position;
    glm::quat rotation;
    float scale;  // world scale of its object
};

inline glm::mat4 PoseMatrix(const glm::vec3& p, const glm::quat& r, const glm::vec3& s) {
    return glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(r) * glm::scale(glm::mat4(1.0f), s);
}

struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    bool Sees(const glm::vec3& c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

inline float MaxScale(const glm::mat4& m) {
    return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                               glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// Draw items that share a mesh (and, in the scene, a material), drawn as instances.
using Run = std::vector<const DrawItem*>;

class RenderDevice {
public:
    explicit RenderDevice(RenderPrograms& programs);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // ---- instances ----------------------------------------------------------------
    // Uploads the model matrices of `runs` into the instance buffer, one run after the
    // other; returns each run's first instance.
    std::vector<size_t> UploadInstances(const std::vector<Run>& runs);
    // Draws `count` instances of a mesh whose matrices start at instance `first`.
    void DrawInstances(const GpuMesh& g, size_t first, size_t count);

    // ---- pictures onto the window -------------------------------------------------
    void ClearPictureRects() { pictureCorners_.clear(); }
    // A rectangle of a picture, from corner `a` to corner `b` in window fractions (y up).
    void AddPictureRect(glm::vec2 a, glm::vec2 b);
    bool HasPictureRects() const { return !pictureCorners_.empty(); }
    // The rectangles added of `picture` onto the bound target, with the blending as set.
    void DrawPicture(GLuint picture);

    // Three vertices with no attributes: a full-screen triangle made in its program.
    void DrawFullScreenTriangle();

    // ---- state of the lit draws, as last set ----------------------------------------
    // Every state change makes the driver check its state again: these change only
    // what differs from the draw before.
    void BindTexture(GLuint tex) {  // on unit 0
        if (tex == boundTex_) return;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
        boundTex_ = tex;
    }
    void SetCulling(bool on) {
        const int cull = on ? 1 : 0;
        if (cull == cullOn_) return;
        if (on) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        cullOn_ = cull;
    }
    // Forgets what was set: the next draw sets it again.
    void ForgetState() {
        boundTex_ = ~0u;
        cullOn_ = -1;
    }

private:
    RenderPrograms& programs_;
    GLuint instanceVbo_ = 0;
    std::vector<glm::mat4> instances_;
    GLuint pictureVao_ = 0, pictureVbo_ = 0;
    std::vector<glm::vec2> pictureCorners_;  // this frame's rectangles of a picture
    GLuint emptyVao_ = 0;
    GLuint boundTex_ = ~0u;
    int cullOn_ = -1;
};

}  // namespace hh
