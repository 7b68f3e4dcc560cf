#pragma once
// The scene pass: the main camera's view of the collected scene into the scene's
// picture, in this order:
//   1. the sun's shadow map (ShadowPass), when the sun casts shadows
//   2. opaque meshes: figures of one kind as instances, then near to far, the ground
//      and other flat surfaces last
//   3. the sky gradient behind them, then sky-dome materials centred on the camera
//   4. transparent meshes back to front
// Lighting, fog and the shadow lookup are shared by every lit draw of the pass; each
// lit variant gets them when it is first used in the pass.

#include <cstdint>
#include <vector>

#include "engine/render/render_device.h"
#include "engine/render/render_programs.h"
#include "engine/render/scene_collection.h"

namespace hh {

class Environment;
class GpuResources;
class ShadowPass;
struct RenderStats;

// Where the camera looks from and how it sees, for this frame.
struct CameraView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::mat4 proj{1.0f};
    glm::mat4 viewProj{1.0f};
    float farClip = 1000.0f;
    bool mirrored = false;  // x flipped on screen
};

class ScenePass {
public:
    ScenePass(RenderPrograms& programs, RenderDevice& device, GpuResources& gpu, ShadowPass& shadows)
        : programs_(programs), device_(device), gpu_(gpu), shadows_(shadows) {}

    // The camera's view, from its pose source pose where it has one.
    static CameraView ViewOf(const Camera& cam, const ScenePoseSource& poses, int w, int h);
    // Draws `scene` as seen in `view` into `target` (the scene's picture: the window
    // has no depth buffer), `w` x `h` pixels; `stillGeneration` counts changes of the
    // still meshes. Nothing is shaded inside `hidden` (pixels of the target, min x,
    // min y, max x, max y, y down; none when empty): the interface hides it.
    void Draw(const Camera& cam, const CameraView& view, SceneCollection& scene, uint64_t stillGeneration,
              GLuint target, int w, int h, const glm::ivec4& hidden, RenderStats& st);

private:
    struct Sunlight {
        glm::vec3 dir{0.0f, 1.0f, 0.0f};  // towards the sun
        glm::vec3 color{0.0f};
        bool shadows = false;
        float shadowStrength = 0.0f;
        float shadowDistance = 80.0f;
    };
    // The scene's meshes in view, by how they are drawn.
    struct Buckets {
        std::vector<const DrawItem*> sky, opaque, blended;
    };
    // What every lit draw of a pass shares, set on each variant when it is first used.
    struct PassValues {
        glm::mat4 viewProj{1.0f}, lightViewProj{1.0f};
        float shadowStrength = 0.0f;
        glm::vec4 shadowBox{0.5f, 0.5f, 0.5f, 0.5f};
        // The sun's view is orthographic and unskewed: a metre is the same part of the
        // map in every direction and place (half the length of the matrix's x row).
        float mapPerMetre = 0.0f;
        glm::vec3 sunDir{0.0f, 1.0f, 0.0f}, sunColor{0.0f}, ambSky{0.0f}, ambGround{0.0f}, fogColor{0.0f}, camPos{0.0f};
        glm::vec2 fogRange{1e9f, 2e9f};
        glm::vec4 pixelRay{1.0f};
        bool shadows = false;
    };

    static Sunlight SunlightOf(const Light* sun);
    // Clears the target (`hidden` to the nearest depth, so every draw's pixels there
    // fail the depth test before they are shaded) and sets the pass's shared values.
    void Begin(const Camera& cam, const CameraView& view, const Sunlight& light, const Environment& env,
               const glm::mat4& lightViewProj, GLuint target, int w, int h, const glm::ivec4& hidden);
    // The items in view (each given its distance to the camera) by how they are drawn;
    // those out of view, wholly in fog or wholly inside `hidden` (pixels of a `w` x `h`
    // target, y down) count as culled.
    static Buckets Sort(std::vector<DrawItem>& items, const CameraView& view, const Environment& env, bool withSky,
                        const glm::ivec4& hidden, int w, int h, RenderStats& st);
    void DrawOpaque(std::vector<const DrawItem*>& opaque, RenderStats& st);
    void DrawSkyGradient(const CameraView& view, const Environment& env, const Sunlight& light, RenderStats& st);
    void DrawSkyItems(const std::vector<const DrawItem*>& sky, const CameraView& view, RenderStats& st);
    void DrawBlended(std::vector<const DrawItem*>& blended, RenderStats& st);

    // Makes the lit variant current, giving it the pass's shared values the first time
    // it is used in this pass.
    LitProgram& UseLit(int variant);
    bool MayBeShadowed(const DrawItem& it) const;
    // The lit variant for a material, current, with the material's values set.
    LitProgram& UseMaterial(const Material& m, bool instanced, bool shadowed);
    void DrawItemNow(const DrawItem& it, RenderStats& st);
    void DrawRuns(const std::vector<Run>& runs, RenderStats& st);

    RenderPrograms& programs_;
    RenderDevice& device_;
    GpuResources& gpu_;
    ShadowPass& shadows_;
    PassValues pass_;
    LitProgram* lit_ = nullptr;  // the variant in use
    uint64_t litStamp_ = 0;      // counts scene passes
};

}  // namespace hh
