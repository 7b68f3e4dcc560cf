#pragma once
// The shadow pass: the sun's depth map over a box around the part of the view near the
// camera. The still casters' depth is kept in a map of its own and drawn again only
// when the box left the margin round the place it was drawn for, the sun turned or the
// still meshes changed; each frame it is copied and the moving casters drawn over it.

#include <cstdint>
#include <vector>

#include "engine/render/render_device.h"

namespace hh {

class RenderPrograms;
struct RenderStats;

// 1024 texels over the shadowed box (about 7 cm each at the default distance): a
// software rasteriser fills a 2048 map in about a sixth of a frame's budget.
constexpr int kShadowSize = 1024;
// The map holds a margin of texels round the box on every side: the still casters'
// depth, drawn once for a place, stays good while the box moves within the margin
// (at the default distance 9 m, a second's drive at town speed), and each frame only
// the moving casters are drawn over a copy of it.
constexpr int kShadowMargin = 128;
constexpr int kShadowMapSize = kShadowSize + 2 * kShadowMargin;

class ShadowPass {
public:
    // The shadowed box: a light-space box around the part of the view near the
    // camera. Its centre moves in whole shadow-map texels so shadow edges do not crawl
    // as the camera moves.
    struct Box {
        glm::mat4 view{1.0f};
        glm::vec3 centre{0.0f};  // light space
        float texel = 0.0f;      // metres
    };
    static Box FrameBox(const glm::vec3& camPos, const glm::vec3& camFwd, const glm::vec3& sunDir, float distance);

    ShadowPass(RenderDevice& device, RenderPrograms& programs);
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    // Draws the frame's shadow map of `items` and returns the light's matrix for it;
    // `boxInMap` gets the shadowed box in the map's coordinates (centre, half size).
    // `stillGeneration` tells when the still meshes changed (their looks read 0).
    glm::mat4 Draw(const Box& box, const glm::vec3& sunDir, const std::vector<DrawItem>& items,
                   uint64_t stillGeneration, glm::vec4& boxInMap, RenderStats& st);
    // The depth map drawn last, for the scene's lookups.
    GLuint Map() const { return shadowTex_; }

private:
    // The light's view and projection of the whole map (box and margin) around a
    // centre on the texel grid.
    static glm::mat4 MapMatrix(const Box& b, const glm::vec3& centre);
    // The casters' depth into the bound shadow map.
    void DrawCasters(std::vector<const DrawItem*> casters, const glm::mat4& lightViewProj, RenderStats& st);

    RenderDevice& device_;
    RenderPrograms& programs_;
    GLuint shadowTex_ = 0, shadowFbo_ = 0;
    // The still casters' depth, and where and for which still meshes it was drawn.
    GLuint stillTex_ = 0, stillFbo_ = 0;
    struct Still {
        bool valid = false;
        glm::vec3 centre{0.0f};  // light space, on the texel grid
        glm::vec3 sunDir{0.0f};
        float texel = 0.0f;
        uint64_t generation = 0;
    } still_;
};

}  // namespace hh
