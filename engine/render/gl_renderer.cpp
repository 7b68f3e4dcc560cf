#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/roster.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/gl_shader.h"
#include "engine/render/gl_texture.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/light.h"
#include "engine/render/mip_chain.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/packed_color.h"
#include "engine/render/png_image.h"
#include "engine/render/program_cache.h"
#include "engine/render/render_window.h"
#include "engine/render/texture_library.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "engine/ui/ui.h"

namespace hh {
namespace {

// ---- shaders -----------------------------------------------------------------------

// Lighting is worked out per vertex: the models are flat-shaded, so a face's normal is
// the same at its corners and the result matches per-pixel lighting, at a fraction of
// the cost on a software rasteriser. Only the shadow lookup, the texture and the fog
// (distance does not interpolate linearly across large ground quads) stay per pixel;
// the fog's distance comes from the pixel's depth and place on screen, so no position
// is interpolated for it. The material's base colour is applied at the corners too.
const char* kLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
#ifdef INSTANCED
layout(location = 4) in mat4 aModel;  // one per instance
#else
uniform mat4 uModel;
uniform mat4 uNormalMat;
#endif
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec2 uUvOffset;
uniform vec2 uUvScale;
uniform int uSky;
uniform int uUnlit;
uniform int uDoubleSided;
uniform vec3 uSunDir;     // towards the sun
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec3 uCamPos;
uniform float uSpecular;
uniform vec4 uBaseColor;
// What reaches the pixel is as little as it can be, since a software rasteriser pays for
// every value it interpolates: the colour in ambient light, plus, where shadows fall,
// the sun's part apart (and the glint, which the texture does not tint: the sun's
// colour times its strength).
out vec4 vLit;                // colour in the light that shadows do not take away
#ifdef SHADOW
out vec3 vSun;                // the sun's part, taken away in shadow
out vec3 vShadowPos;
#endif
#ifdef TEX
out vec2 vUv;
out float vGlint;
#endif
void main() {
#ifdef INSTANCED
    mat4 model = aModel;
    mat3 normalMat = mat3(aModel);  // instances are scaled evenly: the normal is renormalised
#else
    mat4 model = uModel;
    mat3 normalMat = mat3(uNormalMat);
#endif
    vec4 w = model * vec4(aPos, 1.0);
    vec4 c = uBaseColor * aColor;
    vec3 ambient = vec3(1.0), sun = vec3(0.0);
    float glint = 0.0;
    vec3 shadowPos = vec3(2.0);  // outside the map: lit
    if (uUnlit == 0 && uSky == 0) {
        vec3 n = normalize(normalMat * aNormal);
        vec3 toCam = normalize(uCamPos - w.xyz);
        if (uDoubleSided != 0 && dot(n, toCam) < 0.0) n = -n;
        float ndl = max(dot(n, uSunDir), 0.0);
        ambient = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
        sun = uSunColor * ndl;
        if (uSpecular > 0.0) glint = uSpecular * pow(max(dot(n, normalize(uSunDir + toCam)), 0.0), 48.0);
        // The sun's view is orthographic: no division, and the biased depth is linear.
        vec3 p = (uLightViewProj * w).xyz * 0.5 + 0.5;
        shadowPos = vec3(p.xy, p.z - max(0.0025 * (1.0 - ndl), 0.0006));
    }
#if defined(SHADOW)
    vLit = vec4(c.rgb * ambient, c.a);
    vSun = c.rgb * sun;
    vShadowPos = shadowPos;
#else
    vLit = vec4(c.rgb * (ambient + sun), c.a);
#endif
#ifdef TEX
    vUv = aUv * uUvScale + uUvOffset;
    vGlint = glint;
#elif defined(SHADOW)
    vSun += uSunColor * glint;
#else
    vLit.rgb += uSunColor * glint;
#endif
    gl_Position = uViewProj * w;
    // The sky sits on the far plane, behind everything, whatever its size.
    if (uSky != 0) gl_Position.z = gl_Position.w * 0.99999;
}
)";

// Built in variants (TEX: a textured material; SHADOW: the sun casts shadows this
// frame), so a pixel does no texture lookup it would throw away: on a software
// rasteriser every lookup is paid for, taken or not. A material without fog gets a fog
// range past the far plane instead of a branch.
const char* kLitFs = R"(
in vec4 vLit;
#ifdef SHADOW
in vec3 vSun;
in vec3 vShadowPos;
uniform sampler2DShadow uShadow;  // linear comparison: four texels blended in one lookup
uniform float uShadowStrength;
uniform vec4 uShadowBox;          // the shadowed box in the map: centre, half size
#endif
#ifdef TEX
in vec2 vUv;
in float vGlint;
uniform sampler2D uTex;
uniform vec3 uSunColor;
#endif
uniform vec3 uFogColor;
uniform vec2 uFogRange;   // start, end
// From a pixel to its view ray: 2 / width, 2 / height, and the ray's sideways and
// upwards slope per unit of screen (the inverse of the projection's x and y scale).
uniform vec4 uPixelRay;
out vec4 oColor;
void main() {
    vec4 c = vLit;
    float sh = 1.0;
#ifdef SHADOW
    if (all(lessThan(abs(vShadowPos.xy - uShadowBox.xy), uShadowBox.zw)) && vShadowPos.z < 1.0)
        sh = mix(1.0, texture(uShadow, vShadowPos), uShadowStrength);
#endif
#ifdef TEX
    vec4 t = texture(uTex, vUv);
    c *= t;
#ifdef SHADOW
    c.rgb += (vSun * t.rgb + uSunColor * vGlint) * sh;
#else
    c.rgb += uSunColor * vGlint;
#endif
#elif defined(SHADOW)
    c.rgb += vSun * sh;
#endif
    // The view's depth is 1 / w; the ray to the pixel is that much longer than its depth.
    vec2 slope = (gl_FragCoord.xy * uPixelRay.xy - 1.0) * uPixelRay.zw;
    float dist = sqrt(1.0 + dot(slope, slope)) / gl_FragCoord.w;
    float f = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1.0), 0.0, 1.0);
    oColor = vec4(mix(c.rgb, uFogColor, f), c.a);
}
)";

const char* kDepthVs = R"(
layout(location = 0) in vec3 aPos;
#ifdef INSTANCED
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * aModel * vec4(aPos, 1.0); }
#else
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); }
#endif
)";

const char* kDepthFs = R"(#version 330 core
void main() {}
)";

// A full-screen triangle; the view ray of each pixel picks the sky colour.
const char* kSkyVs = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 0.99999, 1.0);
}
)";

const char* kSkyFs = R"(#version 330 core
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 oColor;
void main() {
    vec3 d = normalize(vRay);
    float h = d.y;
    vec3 c = h > 0.0 ? mix(uHorizon, uZenith, pow(clamp(h, 0.0, 1.0), 0.55)) : mix(uHorizon, uGround, clamp(-h * 4.0, 0.0, 1.0));
    float s = max(dot(d, uSunDir), 0.0);
    c += uSunColor * (pow(s, 600.0) * 1.2 + pow(s, 12.0) * 0.18);
    oColor = vec4(c, 1.0);
}
)";

// A picture (the scene's, the interface's) onto the window, in rectangles given in
// window fractions (y up), each read at the place it covers. Kept to exactly that (no
// arithmetic, no discard) so a software rasteriser can take its fast path for plain
// copies and for blends of colours already weighted by their cover.
const char* kPresentVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
out vec2 vUv;
void main() {
    vUv = aPos;
    gl_Position = vec4(aPos * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kPresentFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
out vec4 oColor;
void main() { oColor = texture(uScene, vUv); }
)";

// The lit program's uniforms, looked up once per variant.
enum LitUniform {
    uModel, uNormalMat, uViewProj, uLightViewProj, uUvOffset, uUvScale, uSky, uUnlit, uDoubleSided, uSunDir,
    uSunColor, uAmbSky, uAmbGround, uCamPos, uSpecular, uBaseColor, uTex, uShadow, uShadowStrength, uFogColor,
    uFogRange, uShadowBox, uPixelRay, kLitUniforms
};
const char* const kLitUniformNames[kLitUniforms] = {
    "uModel", "uNormalMat", "uViewProj", "uLightViewProj", "uUvOffset", "uUvScale", "uSky", "uUnlit",
    "uDoubleSided", "uSunDir", "uSunColor", "uAmbSky", "uAmbGround", "uCamPos", "uSpecular", "uBaseColor",
    "uTex", "uShadow", "uShadowStrength", "uFogColor", "uFogRange", "uShadowBox", "uPixelRay"};

// Variant bits of the lit program.
constexpr int kVarTex = 1, kVarShadow = 2, kVarInstanced = 4, kLitVariants = 8;

std::string WithDefines(const char* body, int variant) {
    std::string src = "#version 330 core\n";
    if (variant & kVarTex) src += "#define TEX\n";
    if (variant & kVarShadow) src += "#define SHADOW\n";
    if (variant & kVarInstanced) src += "#define INSTANCED\n";
    return src + body;
}

struct LitProgram {
    std::unique_ptr<GlShader> shader;
    int slot[kLitUniforms] = {};
    bool slotsFound = false;
    uint64_t stamp = ~uint64_t{0};  // the pass whose shared values it holds
};

// Moving meshes of one kind and one material (pedestrians, cars of one model) drawn
// together as instances once there are at least this many in view.
constexpr size_t kMinInstances = 3;

// The scene's draws between two flushes (see DrawScene). Fewer start the drawing
// threads sooner but cost each flush's setting up; from 20 to 40 the frame time is the
// same.
constexpr size_t kDrawsPerFlush = 24;

// A mesh at least this wide (metres) and at most this thin for its width lies flat, as
// ground, roads and lots do: it is drawn after what stands on it.
constexpr float kFlatWidth = 20.0f;
constexpr float kFlatThinness = 0.01f;

// ---- GPU copies of meshes and textures ----------------------------------------------

struct GpuVertex {
    glm::vec3 pos;
    glm::vec3 normal;
    uint32_t color;
    glm::vec2 uv;
};

// Vertex i of a mesh as the GPU takes it: a missing normal points up, a missing colour
// is white.
GpuVertex GpuVertexOf(const Mesh& m, size_t i) {
    const size_t n = m.vertices.size();
    GpuVertex v;
    v.pos = m.vertices[i];
    v.normal = m.normals.size() == n ? m.normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
    v.color = m.colors.size() == n ? PackColor(m.colors[i]) : 0xFFFFFFFFu;
    v.uv = m.uvs.size() == n ? m.uvs[i] : glm::vec2(0.0f);
    return v;
}

// Appends the mesh's triangles, numbered from `base`. Indices past the vertex list would
// read outside the buffer: those triangles are dropped.
void AppendTriangles(const Mesh& m, uint32_t base, std::vector<uint32_t>& idx) {
    const size_t n = m.vertices.size();
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
        if (m.indices[t] < n && m.indices[t + 1] < n && m.indices[t + 2] < n)
            idx.insert(idx.end(), {base + m.indices[t], base + m.indices[t + 1], base + m.indices[t + 2]});
}

struct GpuMesh {
    std::weak_ptr<Mesh> source;
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = ~uint64_t{0};
    GLsizei indexCount = 0;
    size_t vertexCapacity = 0, indexCapacity = 0;
    int uploads = 0;
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    bool flat = false;  // level and wide: a piece of ground (see kFlatThinness)
};

struct GpuTexture {
    GLuint id = 0;
    uint64_t revision = 0;
    bool valid = false;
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

// A static batch: the still meshes of one material in one cell of the map, merged
// into one mesh in world space, so they cost one draw instead of dozens.
struct StaticBatch {
    GpuMesh gpu;
    uint64_t members = 0;  // hash of the members and their looks when built
    uint64_t usedFrame = 0;
};

// Frames a mesh must stay unchanged before it is merged: things that move now and then
// (a parked trailer) join late, things that move all the time never do.
constexpr int kStillFrames = 30;
constexpr float kBatchCell = 80.0f;  // metres: batches small enough to cull

struct LabelItem {
    const TextMesh* label;
    glm::vec3 position;
    glm::quat rotation;
    float scale;  // world scale of its object
};

glm::mat4 PoseMatrix(const glm::vec3& p, const glm::quat& r, const glm::vec3& s) {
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

float MaxScale(const glm::mat4& m) {
    return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                               glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// 1024 texels over the shadowed box (about 7 cm each at the default distance): a
// software rasteriser fills a 2048 map in about a sixth of a frame's budget.
constexpr int kShadowSize = 1024;
// The map holds a margin of texels round the box on every side: the still casters'
// depth, drawn once for a place, stays good while the box moves within the margin
// (at the default distance 9 m, a second's drive at town speed), and each frame only
// the moving casters are drawn over a copy of it.
constexpr int kShadowMargin = 128;
constexpr int kShadowMapSize = kShadowSize + 2 * kShadowMargin;

// A hash of what a frame shows, to tell an unchanged frame: FNV-1a over 64-bit words
// (then the bytes left over).
struct FrameHash {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            std::memcpy(&w, b + i, 8);
            h = (h ^ w) * 1099511628211ull;
            h ^= h >> 29;
        }
        for (; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v) { Bytes(&v, sizeof v); }
    void Add(const std::string& s) { Bytes(s.data(), s.size()); Add(s.size()); }
};

}  // namespace

// ==== set-up ==========================================================================

// Made before any program of the renderer: how this context builds its programs.
struct ProgramSetup {
    ProgramSetup() { GlShader::PrepareContext(ProgramCache::DefaultDir()); }
};

struct GlRenderer::Impl {
    RenderWindow& window;
    GlyphAtlas atlas;
    ProgramSetup programSetup;
    LitProgram litPrograms[kLitVariants];
    GlShader depth{WithDefines(kDepthVs, 0).c_str(), kDepthFs, "shadow depth"};
    std::unique_ptr<GlShader> depthInstanced;
    int depthMvp = -1;
    LitProgram* lit = nullptr;  // the variant in use
    uint64_t litStamp = 0;      // counts scene passes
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
    } pass;
    GLuint instanceVbo = 0;
    std::vector<glm::mat4> instances;
    // The scene is drawn off the window, at the render scale, then put onto it (the
    // window itself has no depth buffer: see RenderWindow).
    PictureTarget scene;
    // The interface is drawn into a picture of its own, kept from frame to frame: only
    // what changed in it is drawn again (UiPainter::FlushChanges), then it is laid over
    // the scene.
    PictureTarget ui;
    GlShader sky{kSkyVs, kSkyFs, "sky"};
    GlShader present{kPresentVs, kPresentFs, "picture onto window"};
    GLuint pictureVao = 0, pictureVbo = 0;
    std::vector<glm::vec2> pictureCorners;  // this frame's rectangles of a picture
    std::unique_ptr<UiPainter> painter;
    GLuint emptyVao = 0;
    GLuint shadowTex = 0, shadowFbo = 0;
    // The still casters' depth, and where and for which still meshes it was drawn.
    GLuint stillShadowTex = 0, stillShadowFbo = 0;
    struct StillShadow {
        bool valid = false;
        glm::vec3 centre{0.0f};  // light space, on the texel grid
        glm::vec3 sunDir{0.0f};
        float texel = 0.0f;
        uint64_t generation = 0;
    } stillShadow;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    // The still meshes as drawn: static batches and the still ones that share a batch
    // with nobody. Grouped again only when a still mesh changes, starts or stops
    // standing still, or a renderer comes or goes.
    std::vector<DrawItem> staticItems;
    std::vector<DrawItem> stillItems;  // this frame's still meshes, for a regrouping
    uint64_t staticGeneration = 0;     // counts regroupings
    uint64_t rosterSeen = ~uint64_t{0};
    std::unordered_map<const GameObject*, glm::mat4> worlds;  // this frame's world matrices
    std::unordered_map<uint64_t, StaticBatch> batches;
    std::unordered_map<std::string, GpuTexture> textures;
    PoseSource poseSource;
    std::vector<DrawItem> items;
    std::vector<LabelItem> labels;
    // Found on the same walk as the meshes: the first active Light and Environment,
    // and the enabled main cameras in scene order.
    const Light* sun = nullptr;
    const Environment* environment = nullptr;
    std::vector<Camera*> cameras;
    std::string screenshotPath;
    bool screenshotDone = false, screenshotOk = false;
    std::string screenshotError;
    uint64_t frames = 0;
    uint64_t lastSignature = 0;
    uint64_t lastWorld = 0;
    double lastDrawnGameTime = -1.0;
    GLuint boundTex = ~0u;  // state of the lit pass, as last set
    int cullOn = -1;
    bool invalid = true;
    bool drawNext = false;  // drawn even if unchanged, not afresh
    bool targetRefused = false;  // the driver would not make the scene's target
    bool mirrored_ = false;  // the main camera shows a mirrored view this frame
    std::chrono::steady_clock::time_point lastFrame = std::chrono::steady_clock::now();

    Impl(RenderWindow& w, const FontFile& font) : window(w), atlas(font) {
        painter = std::make_unique<UiPainter>(atlas);
        // All of them were started before any is waited for, so a driver that compiles
        // in the background builds them side by side; a broken one stops the game here.
        depth.Finish();
        sky.Finish();
        present.Finish();
        present.Use();
        present.Set("uScene", 0);  // the picture is always on unit 0
        painter->FinishPrograms();
        glGenVertexArrays(1, &pictureVao);
        glGenBuffers(1, &pictureVbo);
        glBindVertexArray(pictureVao);
        glBindBuffer(GL_ARRAY_BUFFER, pictureVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
        glBindVertexArray(0);
        depthMvp = depth.Slot("uMvp");
        glGenVertexArrays(1, &emptyVao);
        glGenBuffers(1, &instanceVbo);
        MakeShadowMap(shadowTex, shadowFbo);
        MakeShadowMap(stillShadowTex, stillShadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    ~Impl() {
        for (auto& [k, m] : meshes) FreeMesh(m);
        for (auto& [k, b] : batches) FreeMesh(b.gpu);
        for (auto& [k, t] : textures) glDeleteTextures(1, &t.id);
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowTex);
        glDeleteFramebuffers(1, &stillShadowFbo);
        glDeleteTextures(1, &stillShadowTex);
        glDeleteBuffers(1, &instanceVbo);
        glDeleteBuffers(1, &pictureVbo);
        glDeleteVertexArrays(1, &pictureVao);
        scene.Free();
        ui.Free();
        glDeleteVertexArrays(1, &emptyVao);
    }

    static void MakeShadowMap(GLuint& tex, GLuint& fbo) {
        tex = NewClampedTexture(GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                     GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    static void FreeMesh(GpuMesh& m) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }

    // The GPU copy of a renderer's mesh, uploaded again when the mesh changed.
    GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh) {
        GpuMesh& g = meshes[mesh.get()];
        if (g.vao != 0 && g.source.lock() != mesh) {  // a new mesh at a freed address
            FreeMesh(g);
            g = GpuMesh{};
        }
        if (g.vao == 0) {
            g.source = mesh;
            CreateVao(g);
        }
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

    static void CreateVao(GpuMesh& g) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        const GLsizei stride = sizeof(GpuVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
        glBindVertexArray(0);
    }

    // Uploads vertices and indices; bounds from the vertices.
    static void Fill(GpuMesh& g, const std::vector<GpuVertex>& v, const std::vector<uint32_t>& idx) {
        glm::vec3 lo(0.0f), hi(0.0f);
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
        g.indexCount = static_cast<GLsizei>(idx.size());
        g.centre = (lo + hi) * 0.5f;
        g.radius = glm::length(hi - lo) * 0.5f;
        const float wide = std::max(hi.x - lo.x, hi.z - lo.z);
        g.flat = wide >= kFlatWidth && hi.y - lo.y <= kFlatThinness * wide;
        ++g.uploads;
    }

    // Drops GPU copies of meshes nobody holds any more.
    void SweepMeshes() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.source.expired()) {
                FreeMesh(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    GLuint Texture(const std::string& name) {
        GpuTexture& t = textures[name];
        if (t.id != 0 && t.revision == TextureLibrary::Revision()) return t.valid ? t.id : 0;
        if (t.id == 0) glGenTextures(1, &t.id);
        t.revision = TextureLibrary::Revision();
        const TextureData* d = TextureLibrary::Get(name);
        t.valid = d != nullptr;
        if (!d) {
            DebugLog::Write("render: unknown texture \"" + name + "\"");
            return 0;
        }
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
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()));
            // One mip level a lookup: half the texel reads of trilinear filtering, and
            // the difference hardly shows on these soft textures.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        } else {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        return t.id;
    }

    // ==== scene collection ============================================================

    // The world matrix of an object: its physics pose where it has one, else its
    // parent's world matrix times its own local one. Worked out once a frame.
    const glm::mat4& WorldOf(const GameObject& go) {
        if (auto it = worlds.find(&go); it != worlds.end()) return it->second;
        glm::mat4 world;
        glm::vec3 p;
        glm::quat r;
        if (poseSource && poseSource(go, p, r)) world = PoseMatrix(p, r, go.localScale);
        else if (const GameObject* parent = go.Parent()) world = WorldOf(*parent) * go.LocalMatrix();
        else world = go.LocalMatrix();
        return worlds.emplace(&go, world).first->second;
    }

    // What the frame draws, from the rosters of what is shown: meshes, labels, the
    // main cameras, the sun and the environment (the first of each that is shown, of
    // the scenes drawn).
    void CollectScene(Engine& engine) {
        items.clear();
        stillItems.clear();
        labels.clear();
        worlds.clear();
        cameras.clear();
        const Scene* active = &engine.ActiveScene();
        const Scene* persistent = &engine.PersistentScene();
        auto drawn = [&](const Component& c) {
            const Scene* s = c.gameObject().GetScene();
            return s == active || s == persistent;
        };
        sun = nullptr;
        for (const Light* l : Roster<Light>::Members())
            if (l->gameObject().ActiveInHierarchy() && drawn(*l)) {
                sun = l;
                break;
            }
        environment = nullptr;
        for (const Environment* e : Roster<Environment>::Members())
            if (e->gameObject().ActiveInHierarchy() && drawn(*e)) {
                environment = e;
                break;
            }
        for (Camera* cam : Roster<Camera>::Members())
            if (cam->isMain && drawn(*cam)) cameras.push_back(cam);
        std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
        for (const TextMesh* tm : Roster<TextMesh>::Members()) {
            if (tm->text.empty() || !drawn(*tm)) continue;
            const glm::mat4& world = WorldOf(tm->gameObject());
            labels.push_back(LabelItem{tm, glm::vec3(world[3]), glm::quat_cast(world), MaxScale(world)});
        }

        bool regroup = Roster<MeshRenderer>::Changes() != rosterSeen;
        rosterSeen = Roster<MeshRenderer>::Changes();
        for (MeshRenderer* mr : Roster<MeshRenderer>::Members()) {
            const bool drawable = mr->mesh && !mr->mesh->vertices.empty() && mr->material && drawn(*mr);
            GpuMesh* g = drawable ? Upload(mr->mesh) : nullptr;
            if (!g || g->indexCount == 0) {
                // Not drawn this frame: a batch holding it is made again without it.
                if (mr->seen.batched) regroup = true;
                mr->seen.batched = false;
                continue;
            }
            const glm::mat4& world = WorldOf(mr->gameObject());
            const glm::vec3 centre = glm::vec3(world * glm::vec4(g->centre, 1.0f));
            DrawItem item{g, mr->material.get(), world, centre, g->radius * MaxScale(world), mr->castShadows};
            item.key = mr;
            item.look = Look(item);
            MeshRenderer::Seen& seen = mr->seen;
            if (seen.look != item.look) {
                seen.look = item.look;
                seen.stillFrames = 0;
            } else if (seen.stillFrames <= kStillFrames) {
                ++seen.stillFrames;
            }
            const bool still = seen.stillFrames > kStillFrames && Batchable(item);
            if (still != seen.batched) regroup = true;  // it starts or stops standing still
            seen.batched = still;
            if (still) stillItems.push_back(item);
            else items.push_back(item);
        }
        if (regroup) {
            Batch();
            ++staticGeneration;
        }
        items.insert(items.end(), staticItems.begin(), staticItems.end());
    }

    // ==== static batches ==============================================================

    static uint64_t MaterialLook(const Material& m, bool castShadows) {
        FrameHash f;
        f.Add(m.baseColor);
        f.Add(m.texture);
        f.Add(m.mainTextureOffset);
        f.Add(m.mainTextureScale);
        const bool flags[] = {m.transparent, m.unlit, m.fog, m.sky, m.doubleSided, castShadows};
        f.Add(flags);
        f.Add(m.specular);
        return f.h;
    }

    static uint64_t Look(const DrawItem& it) {
        FrameHash f;
        f.Add(it.model);
        f.Add(it.gpu);
        f.Add(it.gpu->version);
        f.Add(it.material);
        f.Add(MaterialLook(*it.material, it.castShadows));
        return f.h;
    }

    // Opaque meshes that were uploaded once (not rewritten every frame) and are not
    // too big to copy.
    static bool Batchable(const DrawItem& it) {
        const Material& m = *it.material;
        return !m.sky && !m.transparent && m.baseColor.a >= 0.999f && it.gpu->uploads == 1 &&
               it.gpu->radius < kBatchCell;
    }

    // Groups the still meshes into static batches, one per material and map cell, and
    // keeps the result until the still meshes change. A batch is merged again only
    // when its members or their looks changed.
    void Batch() {
        std::unordered_map<uint64_t, std::vector<const DrawItem*>> groups;
        std::vector<DrawItem>& out = staticItems;
        out.clear();
        for (const DrawItem& it : stillItems) {
            FrameHash g;
            g.Add(MaterialLook(*it.material, it.castShadows));
            g.Add(static_cast<int>(std::floor(it.centre.x / kBatchCell)));
            g.Add(static_cast<int>(std::floor(it.centre.z / kBatchCell)));
            groups[g.h].push_back(&it);
        }
        for (auto& [key, members] : groups) {
            if (members.size() < 2) {
                out.push_back(*members.front());
                continue;
            }
            std::sort(members.begin(), members.end(), [](const DrawItem* a, const DrawItem* b) { return a->key < b->key; });
            FrameHash sig;
            for (const DrawItem* m : members) {
                sig.Add(m->key);
                sig.Add(m->look);
            }
            StaticBatch& b = batches[key];
            b.usedFrame = staticGeneration + 1;
            if (b.gpu.vao == 0) CreateVao(b.gpu);
            if (b.members != sig.h || b.gpu.indexCount == 0) {
                if (!Merge(members, b.gpu)) {
                    for (const DrawItem* m : members) out.push_back(*m);
                    continue;
                }
                b.members = sig.h;
            }
            DrawItem merged{&b.gpu, members.front()->material, glm::mat4(1.0f), b.gpu.centre, b.gpu.radius,
                            members.front()->castShadows};
            out.push_back(merged);
        }
        for (auto it = batches.begin(); it != batches.end();) {
            if (it->second.usedFrame != staticGeneration + 1) {  // no longer needed
                FreeMesh(it->second.gpu);
                it = batches.erase(it);
            } else {
                ++it;
            }
        }
        for (DrawItem& it : out) it.look = 0;  // the frame's signature counts the grouping instead
    }

    // The members' meshes in world space, one after the other. False when a member's
    // mesh is gone.
    bool Merge(const std::vector<const DrawItem*>& members, GpuMesh& into) {
        std::vector<GpuVertex> v;
        std::vector<uint32_t> idx;
        for (const DrawItem* it : members) {
            std::shared_ptr<Mesh> mesh = it->gpu->source.lock();
            if (!mesh) return false;
            const Mesh& m = *mesh;
            const glm::mat3 nm = glm::mat3(glm::transpose(glm::inverse(it->model)));
            const auto base = static_cast<uint32_t>(v.size());
            for (size_t i = 0; i < m.vertices.size(); ++i) {
                GpuVertex x = GpuVertexOf(m, i);
                x.pos = glm::vec3(it->model * glm::vec4(x.pos, 1.0f));
                const glm::vec3 nn = nm * x.normal;
                const float len = glm::length(nn);
                x.normal = len > 1e-12f ? nn / len : glm::vec3(0.0f, 1.0f, 0.0f);
                v.push_back(x);
            }
            AppendTriangles(m, base, idx);
        }
        Fill(into, v, idx);
        return true;
    }

    // ==== shadows =====================================================================

    // The shadowed box: a light-space box around the part of the view near the
    // camera. Its centre moves in whole shadow-map texels so shadow edges do not crawl
    // as the camera moves.
    struct ShadowBox {
        glm::mat4 view{1.0f};
        glm::vec3 centre{0.0f};  // light space
        float texel = 0.0f;      // metres
    };
    static ShadowBox FrameShadowBox(const glm::vec3& camPos, const glm::vec3& camFwd, const glm::vec3& sunDir,
                                    float distance) {
        ShadowBox b;
        const float radius = distance * 0.6f;
        const glm::vec3 focus = camPos + camFwd * (distance * 0.4f);
        const glm::vec3 up = std::abs(sunDir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        b.view = glm::lookAt(glm::vec3(0.0f), -sunDir, up);
        b.centre = glm::vec3(b.view * glm::vec4(focus, 1.0f));
        b.texel = 2.0f * radius / kShadowSize;
        b.centre.x = std::floor(b.centre.x / b.texel) * b.texel;
        b.centre.y = std::floor(b.centre.y / b.texel) * b.texel;
        return b;
    }

    // The light's view and projection of the whole map (box and margin) around a
    // centre on the texel grid.
    static glm::mat4 ShadowMapMatrix(const ShadowBox& b, const glm::vec3& centre) {
        const float half = 0.5f * kShadowMapSize * b.texel;
        const glm::mat4 proj = glm::ortho(centre.x - half, centre.x + half, centre.y - half, centre.y + half,
                                          -centre.z - 400.0f, -centre.z + 400.0f);
        return proj * b.view;
    }

    // Draws the frame's shadow map and returns the light's matrix for it; `boxInMap`
    // gets the shadowed box in the map's coordinates (centre, half size). The still
    // casters' depth is drawn again only when the box left the margin round the place
    // it was drawn for, the sun turned or the still meshes changed; otherwise it is
    // copied, and the moving casters are drawn over it.
    glm::mat4 DrawShadows(const ShadowBox& box, const glm::vec3& sunDir, glm::vec4& boxInMap, RenderStats& st) {
        StillShadow& still = stillShadow;
        const float slack = (kShadowMargin - 0.5f) * box.texel;
        const bool reuse = still.valid && still.generation == staticGeneration && still.sunDir == sunDir &&
                           still.texel == box.texel && std::abs(box.centre.x - still.centre.x) <= slack &&
                           std::abs(box.centre.y - still.centre.y) <= slack &&
                           std::abs(box.centre.z - still.centre.z) < 100.0f;
        if (!reuse) {
            still.valid = true;
            still.centre = box.centre;
            still.sunDir = sunDir;
            still.texel = box.texel;
            still.generation = staticGeneration;
        }
        const glm::mat4 lightViewProj = ShadowMapMatrix(box, still.centre);
        const float mapSize = kShadowMapSize * box.texel;
        boxInMap = glm::vec4(0.5f + (box.centre.x - still.centre.x) / mapSize,
                             0.5f + (box.centre.y - still.centre.y) / mapSize, 0.5f * kShadowSize / kShadowMapSize,
                             0.5f * kShadowSize / kShadowMapSize);

        glViewport(0, 0, kShadowMapSize, kShadowMapSize);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        const Frustum f(lightViewProj);
        std::vector<const DrawItem*> stillCasters, movingCasters;
        for (const DrawItem& it : items) {
            if (!it.castShadows || it.material->sky || it.material->transparent || it.material->unlit) continue;
            if (!f.Sees(it.centre, it.radius)) continue;
            (it.look == 0 ? stillCasters : movingCasters).push_back(&it);
        }
        if (!reuse) {
            glBindFramebuffer(GL_FRAMEBUFFER, stillShadowFbo);
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawCasters(stillCasters, lightViewProj, st);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, stillShadowFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo);
        glBlitFramebuffer(0, 0, kShadowMapSize, kShadowMapSize, 0, 0, kShadowMapSize, kShadowMapSize,
                          GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        DrawCasters(movingCasters, lightViewProj, st);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return lightViewProj;
    }

    // A flat mesh that its pose keeps level.
    static bool LiesFlat(const DrawItem& it) {
        const glm::mat4& m = it.model;
        return it.gpu->flat && std::abs(m[0].y) <= 1e-3f * glm::length(glm::vec3(m[0])) &&
               std::abs(m[2].y) <= 1e-3f * glm::length(glm::vec3(m[2]));
    }

    // Runs of at least kMinInstances items of one mesh and one material, pulled out of
    // `list` (which keeps the rest, in order). Batched and single items alike may join.
    using Run = std::vector<const DrawItem*>;
    static std::vector<Run> TakeInstanceRuns(std::vector<const DrawItem*>& list) {
        std::vector<Run> runs;
        if (list.size() < kMinInstances) return runs;
        std::vector<const DrawItem*> sorted = list;
        std::sort(sorted.begin(), sorted.end(), [](const DrawItem* a, const DrawItem* b) {
            return a->gpu != b->gpu ? a->gpu < b->gpu : a->material < b->material;
        });
        std::vector<const DrawItem*> taken;
        for (size_t i = 0; i < sorted.size();) {
            size_t j = i + 1;
            while (j < sorted.size() && sorted[j]->gpu == sorted[i]->gpu && sorted[j]->material == sorted[i]->material)
                ++j;
            if (j - i >= kMinInstances) {
                runs.emplace_back(sorted.begin() + i, sorted.begin() + j);
                taken.insert(taken.end(), sorted.begin() + i, sorted.begin() + j);
            }
            i = j;
        }
        if (taken.empty()) return runs;
        std::sort(taken.begin(), taken.end());
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const DrawItem* it) { return std::binary_search(taken.begin(), taken.end(), it); }),
                   list.end());
        return runs;
    }

    // Uploads the model matrices of `runs` into the instance buffer, one run after the
    // other; returns each run's first instance.
    std::vector<size_t> UploadInstances(const std::vector<Run>& runs) {
        std::vector<size_t> first;
        instances.clear();
        for (const Run& r : runs) {
            first.push_back(instances.size());
            for (const DrawItem* it : r) instances.push_back(it->model);
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(glm::mat4)), instances.data(),
                     GL_STREAM_DRAW);
        return first;
    }

    // Draws `count` instances of a mesh whose matrices start at instance `first`.
    void DrawInstances(GpuMesh& g, size_t first, size_t count) {
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(4 + c);
            glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                                  reinterpret_cast<void*>(first * sizeof(glm::mat4) + c * sizeof(glm::vec4)));
            glVertexAttribDivisor(4 + c, 1);
        }
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    }

    // The casters' depth into the bound shadow map.
    void DrawCasters(std::vector<const DrawItem*> casters, const glm::mat4& lightViewProj, RenderStats& st) {
        // Shadows do not care for materials: one run per mesh.
        std::vector<Run> runs;
        if (casters.size() >= kMinInstances) {
            std::vector<const DrawItem*> sorted = casters;
            std::sort(sorted.begin(), sorted.end(), [](const DrawItem* a, const DrawItem* b) { return a->gpu < b->gpu; });
            std::vector<const DrawItem*> rest;
            for (size_t i = 0; i < sorted.size();) {
                size_t j = i + 1;
                while (j < sorted.size() && sorted[j]->gpu == sorted[i]->gpu) ++j;
                if (j - i >= kMinInstances) runs.emplace_back(sorted.begin() + i, sorted.begin() + j);
                else rest.insert(rest.end(), sorted.begin() + i, sorted.begin() + j);
                i = j;
            }
            casters.swap(rest);
        }
        depth.Use();
        for (const DrawItem* it : casters) {
            depth.Set(depthMvp, lightViewProj * it->model);
            glBindVertexArray(it->gpu->vao);
            glDrawElements(GL_TRIANGLES, it->gpu->indexCount, GL_UNSIGNED_INT, nullptr);
            ++st.drawCalls;
        }
        if (!runs.empty()) {
            if (!depthInstanced)
                depthInstanced = std::make_unique<GlShader>(WithDefines(kDepthVs, kVarInstanced).c_str(), kDepthFs,
                                                            "shadow depth, instanced");
            depthInstanced->Use();
            depthInstanced->Set("uViewProj", lightViewProj);
            const std::vector<size_t> first = UploadInstances(runs);
            for (size_t r = 0; r < runs.size(); ++r) {
                DrawInstances(*runs[r].front()->gpu, first[r], runs[r].size());
                ++st.drawCalls;
            }
        }
    }

    // ==== scene =======================================================================

    // Makes the lit variant current, giving it the pass's shared values the first time
    // it is used in this pass.
    // Starts building a lit variant (it is waited for when first drawn with).
    void StartLit(int variant) {
        LitProgram& p = litPrograms[variant];
        if (!p.shader)
            p.shader = std::make_unique<GlShader>(WithDefines(kLitVs, variant).c_str(),
                                                  WithDefines(kLitFs, variant).c_str(), "lit");
    }

    LitProgram& UseLit(int variant) {
        LitProgram& p = litPrograms[variant];
        if (!p.slotsFound) {
            StartLit(variant);
            for (int u = 0; u < kLitUniforms; ++u) p.slot[u] = p.shader->Slot(kLitUniformNames[u]);
            p.slotsFound = true;
        }
        if (lit != &p) {
            p.shader->Use();
            lit = &p;
        }
        if (p.stamp != litStamp) {
            p.stamp = litStamp;
            GlShader& sh = *p.shader;
            const int* u = p.slot;
            sh.Set(u[uViewProj], pass.viewProj);
            sh.Set(u[uLightViewProj], pass.lightViewProj);
            sh.Set(u[uTex], 0);
            sh.Set(u[uShadow], 1);
            sh.Set(u[uShadowStrength], pass.shadowStrength);
            sh.Set(u[uShadowBox], pass.shadowBox);
            sh.Set(u[uSunDir], pass.sunDir);
            sh.Set(u[uSunColor], pass.sunColor);
            sh.Set(u[uAmbSky], pass.ambSky);
            sh.Set(u[uAmbGround], pass.ambGround);
            sh.Set(u[uFogColor], pass.fogColor);
            sh.Set(u[uCamPos], pass.camPos);
            sh.Set(u[uPixelRay], pass.pixelRay);
        }
        return p;
    }

    // Whether a mesh may reach into the shadowed box, seen from the sun. One wholly
    // outside it is drawn by the variant without the shadow lookup: the lookup would
    // find every pixel of it lit, and a software rasteriser pays for it all the same.
    bool MayBeShadowed(const DrawItem& it) const {
        if (!pass.shadows) return false;
        const glm::mat4& m = pass.lightViewProj;
        const glm::vec2 c = glm::vec2(m * glm::vec4(it.centre, 1.0f)) * 0.5f + 0.5f;
        const float r = it.radius * pass.mapPerMetre;
        return std::abs(c.x - pass.shadowBox.x) < pass.shadowBox.z + r &&
               std::abs(c.y - pass.shadowBox.y) < pass.shadowBox.w + r;
    }

    // The lit variant for a material, current, with the material's values set.
    LitProgram& UseMaterial(const Material& m, bool instanced, bool shadowed) {
        const GLuint tex = m.texture.empty() ? 0 : Texture(m.texture);
        const int variant = (tex ? kVarTex : 0) | (shadowed ? kVarShadow : 0) | (instanced ? kVarInstanced : 0);
        LitProgram& p = UseLit(variant);
        GlShader& sh = *p.shader;
        const int* u = p.slot;
        sh.Set(u[uBaseColor], m.baseColor);
        sh.Set(u[uUvOffset], m.mainTextureOffset);
        sh.Set(u[uUvScale], m.mainTextureScale);
        sh.Set(u[uUnlit], (m.unlit || m.sky) ? 1 : 0);
        sh.Set(u[uFogRange], (m.fog && !m.sky) ? pass.fogRange : glm::vec2(1e9f, 2e9f));
        sh.Set(u[uSky], m.sky ? 1 : 0);
        sh.Set(u[uSpecular], std::clamp(m.specular, 0.0f, 1.0f));
        sh.Set(u[uDoubleSided], m.doubleSided ? 1 : 0);
        // Every state change makes the driver check its state again: change only what
        // differs from the draw before.
        if (tex && tex != boundTex) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, tex);
            boundTex = tex;
        }
        const int cull = m.doubleSided ? 0 : 1;
        if (cull != cullOn) {
            if (cull) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
            cullOn = cull;
        }
        return p;
    }

    void DrawItemNow(const DrawItem& it, RenderStats& st) {
        LitProgram& p = UseMaterial(*it.material, false, MayBeShadowed(it));
        p.shader->Set(p.slot[uModel], it.model);
        p.shader->Set(p.slot[uNormalMat], glm::transpose(glm::inverse(it.model)));
        glBindVertexArray(it.gpu->vao);
        glDrawElements(GL_TRIANGLES, it.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        ++st.drawCalls;
        st.triangles += it.gpu->indexCount / 3;
    }

    void DrawRuns(const std::vector<Run>& runs, RenderStats& st) {
        if (runs.empty()) return;
        const std::vector<size_t> first = UploadInstances(runs);
        for (size_t r = 0; r < runs.size(); ++r) {
            const DrawItem& head = *runs[r].front();
            UseMaterial(*head.material, true, pass.shadows);
            DrawInstances(*head.gpu, first[r], runs[r].size());
            ++st.drawCalls;
            st.triangles += head.gpu->indexCount / 3 * static_cast<int>(runs[r].size());
        }
    }

    // The scene's picture over the whole window: copied when it is as big (a plain copy
    // of memory on a software rasteriser), smoothed by the program when smaller.
    void PresentScene(int w, int h) {
        if (scene.w == w && scene.h == h) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, w, h);
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        pictureCorners.clear();
        AddPictureRect({0.0f, 0.0f}, {1.0f, 1.0f});
        DrawPicture(scene.color);
    }

    // A rectangle of a picture, from corner `a` to corner `b` in window fractions (y up).
    void AddPictureRect(glm::vec2 a, glm::vec2 b) {
        pictureCorners.insert(pictureCorners.end(), {a, {b.x, a.y}, b, a, b, {a.x, b.y}});
    }

    // The rectangles added of `picture` onto the bound target, with the blending as set.
    void DrawPicture(GLuint picture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, picture);
        present.Use();
        glBindVertexArray(pictureVao);
        glBindBuffer(GL_ARRAY_BUFFER, pictureVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pictureCorners.size() * sizeof(glm::vec2)),
                     pictureCorners.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(pictureCorners.size()));
        glBindVertexArray(0);
        boundTex = ~0u;  // the next lit pass binds its textures again
    }

    // Draws the camera's view into `target` (the scene's picture: the window has no
    // depth buffer), `w` x `h` pixels.
    void DrawScene(Camera& cam, GLuint target, int w, int h, RenderStats& st) {
        GameObject& camGo = cam.gameObject();
        glm::vec3 camPos = camGo.Position();
        glm::quat camRot = camGo.Rotation();
        glm::vec3 pp;
        glm::quat pr;
        if (poseSource && poseSource(camGo, pp, pr)) {
            camPos = pp;
            camRot = pr;
        }
        const glm::vec3 fwd = camRot * glm::vec3(0, 0, 1);
        const glm::vec3 up = camRot * glm::vec3(0, 1, 0);
        const float aspect = h > 0 ? float(w) / float(h) : 1.0f;
        const float nearClip = std::max(cam.nearClip, 0.01f);
        const float farClip = std::max(cam.farClip, nearClip * 2.0f);
        // The world is laid out with +x to the right of +z (forward) and y up, so the view
        // is left-handed; triangles wound with their cross product outwards then appear
        // clockwise on screen.
        const glm::mat4 view = glm::lookAtLH(camPos, camPos + fwd, up);
        glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 170.0f)),
                                               aspect, nearClip, farClip);
        // A mirrored view flips x on screen, which also turns every triangle's winding.
        if (cam.mirrored) proj = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)) * proj;
        mirrored_ = cam.mirrored;
        const glm::mat4 viewProj = proj * view;

        Environment defaults;
        const Environment* env = environment ? environment : &defaults;
        glm::vec3 sunDir = glm::normalize(glm::vec3(0.4f, 0.8f, 0.3f));
        glm::vec3 sunColor(0.0f);
        bool shadows = false;
        float shadowStrength = 0.0f;
        float shadowDistance = 80.0f;
        if (sun && sun->enabled()) {
            sunDir = -glm::normalize(sun->gameObject().Forward());
            sunColor = sun->color * sun->intensity;
            shadows = sun->shadows && GraphicsQuality::Current().shadows;
            shadowStrength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
            shadowDistance = std::max(sun->shadowDistance, 5.0f);
        }

        // Solid-colour views (underwater) show no sky surfaces.
        const bool drawSky = cam.clearMode == CameraClear::Sky;
        glm::mat4 lightViewProj(1.0f);
        if (shadows) {
            lightViewProj = DrawShadows(FrameShadowBox(camPos, fwd, sunDir, shadowDistance), sunDir, pass.shadowBox, st);
            glFlush();  // the sun's map is drawn while the scene's draws are prepared
        }

        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, w, h);
        glDepthMask(GL_TRUE);
        const glm::vec4 bg = cam.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        ++litStamp;
        lit = nullptr;
        pass.viewProj = viewProj;
        pass.lightViewProj = lightViewProj;
        pass.mapPerMetre =
            0.5f * glm::length(glm::vec3(lightViewProj[0][0], lightViewProj[1][0], lightViewProj[2][0]));
        pass.shadows = shadows;
        pass.shadowStrength = shadowStrength;
        pass.sunDir = sunDir;
        pass.sunColor = sunColor;
        pass.ambSky = env->ambientSky;
        pass.ambGround = env->ambientGround;
        pass.fogColor = env->fog ? env->fogColor : glm::vec3(0.0f);
        // Without fog the range starts past the far plane, so nothing fades.
        pass.fogRange = env->fog ? glm::vec2(env->fogStart, env->fogEnd) : glm::vec2(1e9f, 2e9f);
        pass.camPos = camPos;
        pass.pixelRay = glm::vec4(2.0f / float(std::max(w, 1)), 2.0f / float(std::max(h, 1)), 1.0f / proj[0][0],
                                  1.0f / proj[1][1]);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glActiveTexture(GL_TEXTURE0);
        glCullFace(GL_BACK);
        glFrontFace(mirrored_ ? GL_CCW : GL_CW);
        boundTex = ~0u;  // unknown: the next draw sets them
        cullOn = -1;

        const Frustum frustum(viewProj);
        std::vector<const DrawItem*> skyItems, opaque, blended;
        for (DrawItem& it : items) {
            if (it.material->sky) {
                if (drawSky) skyItems.push_back(&it);
                continue;
            }
            if (!frustum.Sees(it.centre, it.radius)) {
                ++st.meshesCulled;
                continue;
            }
            it.depth = glm::distance(it.centre, camPos);
            // Wholly past the fog's end it would be drawn in the fog's colour alone.
            if (env->fog && it.material->fog && it.depth - it.radius > env->fogEnd) {
                ++st.meshesCulled;
                continue;
            }
            if (it.material->transparent || it.material->baseColor.a < 0.999f) blended.push_back(&it);
            else opaque.push_back(&it);
        }

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        // Near to far, so hidden fragments fail the depth test before they are shaded;
        // ground-sized and flat surfaces last (near to far among them), as they lie
        // behind everything standing on them: the road under the truck would otherwise
        // be shaded first and then covered. Figures of one kind go first, as
        // instances: they stand in front of the ground.
        DrawRuns(TakeInstanceRuns(opaque), st);
        std::vector<std::pair<float, const DrawItem*>> byKey;  // each key worked out once
        byKey.reserve(opaque.size());
        for (const DrawItem* it : opaque)
            byKey.emplace_back(it->radius > 60.0f || LiesFlat(*it) ? 1e9f + it->depth : it->depth - it->radius, it);
        std::sort(byKey.begin(), byKey.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < byKey.size(); ++i) {
            DrawItemNow(*byKey[i].second, st);
            // Hand what is queued to the driver's drawing threads now and then, so they
            // fill pixels while this thread prepares the next draws (a software
            // rasteriser otherwise starts on the frame only when it is shown).
            if ((i + 1) % kDrawsPerFlush == 0) glFlush();
        }

        // The sky after the opaque surfaces: it lies on the far plane, so the depth
        // test leaves only the pixels nothing covers to shade (the software
        // rasteriser then skips most of it).
        if (drawSky) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            sky.Use();
            sky.Set("uInvViewProj", glm::inverse(viewProj));
            sky.Set("uZenith", env->skyZenith);
            sky.Set("uHorizon", env->skyHorizon);
            sky.Set("uGround", env->fog ? env->fogColor : env->skyHorizon);
            sky.Set("uSunDir", sunDir);
            sky.Set("uSunColor", sunColor);
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++st.drawCalls;
            lit = nullptr;  // the next lit draw makes its program current again
        }
        // Sky surfaces (the dome): centred on the camera, over the sky, under the rest.
        if (!skyItems.empty()) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            for (const DrawItem* it : skyItems) {
                DrawItem moved = *it;
                moved.model[3] = glm::vec4(camPos, 1.0f);
                DrawItemNow(moved, st);
            }
            glDisable(GL_BLEND);
        }
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);

        if (!blended.empty()) {
            std::sort(blended.begin(), blended.end(), [](const DrawItem* a, const DrawItem* b) { return a->depth > b->depth; });
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            for (const DrawItem* it : blended) DrawItemNow(*it, st);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        glEnable(GL_CULL_FACE);

        DrawLabels(viewProj, camPos, camRot, h, proj, farClip, frustum);
    }

    // ==== labels ======================================================================

    // 3D text labels face the camera. Glyphs are rendered at about the size the label
    // has on screen (in steps, so the atlas holds few sizes) and scaled into the world.
    void DrawLabels(const glm::mat4& viewProj, const glm::vec3& camPos, const glm::quat& camRot, int h,
                    const glm::mat4& proj, float farClip, const Frustum& frustum) {
        if (labels.empty()) return;
        // In a mirrored view the labels are turned over too, so their text still reads.
        const glm::vec3 right = camRot * glm::vec3(mirrored_ ? -1.0f : 1.0f, 0.0f, 0.0f);
        const glm::vec3 up = camRot * glm::vec3(0, 1, 0);
        std::sort(labels.begin(), labels.end(), [&](const LabelItem& a, const LabelItem& b) {
            return glm::distance(a.position, camPos) > glm::distance(b.position, camPos);
        });
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (const LabelItem& l : labels) {
            const TextMesh& tm = *l.label;
            const float dist = glm::distance(l.position, camPos);
            if (dist > farClip || !frustum.Sees(l.position, tm.characterSize * 8.0f * l.scale)) continue;
            const float worldLine = tm.characterSize * l.scale;
            const float screenLine = worldLine / std::max(dist, 0.1f) * proj[1][1] * 0.5f * float(h);
            int px = static_cast<int>(std::clamp(screenLine, 8.0f, 96.0f));
            px = std::max(8, (px + 3) / 4 * 4);
            TextLayoutRequest req;
            req.pixelSize = px;
            req.wrap = false;
            req.alignH = TextAlignH::Center;
            const TextLayoutResult lay = TextLayout::Lay(atlas, tm.text, req);
            const float k = worldLine / atlas.LineHeight(px);  // world units per glyph pixel
            glm::vec3 rx = right, ry = up;
            if (!tm.billboard) {  // fixed in the world: the text reads along the object's +x
                rx = l.rotation * glm::vec3(1, 0, 0);
                ry = l.rotation * glm::vec3(0, 1, 0);
            }
            const glm::vec2 half = lay.extent * 0.5f;
            auto at = [&](float x, float y) {  // layout pixels (y down) to world
                return l.position + rx * ((x - half.x) * k) + ry * ((half.y - y) * k);
            };
            if (tm.backgroundColor.a > 0.0f) {
                const float pad = px * 0.35f;
                const glm::vec3 c[4] = {at(-pad, -pad), at(lay.extent.x + pad, -pad),
                                        at(lay.extent.x + pad, lay.extent.y + pad), at(-pad, lay.extent.y + pad)};
                painter->Quad3(c, tm.backgroundColor, half + glm::vec2(pad), px * 0.4f);
            }
            for (const PlacedGlyph& g : lay.glyphs) {
                // The layout centres each line in a box of zero width; shift it back.
                const float x0 = g.topLeft.x + half.x, y0 = g.topLeft.y;
                const glm::vec3 c[4] = {at(x0, y0), at(x0 + g.size.x, y0), at(x0 + g.size.x, y0 + g.size.y),
                                        at(x0, y0 + g.size.y)};
                painter->Glyph3(c, g.atlasRect, tm.color);
            }
            painter->Flush(viewProj);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // ==== interface ===================================================================

    // Draws the interface over what the window shows; returns the interface's pixels
    // drawn again (all of them when `redrawAll`).
    long DrawInterface(const std::vector<ui::DrawItem>& order, int w, int h, bool redrawAll) {
        const glm::vec2 points(window.Width(), window.Height());
        bool fresh = false;
        const bool kept = ui.Fit(w, h, GL_NEAREST, false, fresh);  // read 1:1, texel for pixel
        if (kept) {
            glBindFramebuffer(GL_FRAMEBUFFER, ui.fbo);
            glViewport(0, 0, w, h);
        }
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (const ui::DrawItem& item : order) {
            const glm::vec2 canvasSize = item.canvas->CanvasSize(points);
            const glm::vec2 k(float(w) / canvasSize.x, float(h) / canvasSize.y);  // drawable pixels per unit
            const glm::vec2 mn(item.rect.min.x * k.x, float(h) - item.rect.max.y * k.y);
            const glm::vec2 mx(item.rect.max.x * k.x, float(h) - item.rect.min.y * k.y);
            const float unit = k.y;
            GameObject& go = *item.object;
            const float groupAlpha = CanvasGroup::GroupAlpha(go);
            if (groupAlpha <= 0.0f) continue;
            const float angle = -glm::eulerAngles(go.Rotation()).z;
            const glm::vec2 pivotPx = (mn + mx) * 0.5f;
            for (const auto& comp : go.Components()) {
                if (!comp->enabled()) continue;
                painter->Group(comp.get());
                if (auto* img = dynamic_cast<Image*>(comp.get())) {
                    glm::vec4 c = img->color;
                    c.a *= groupAlpha;
                    if (const Button* b = go.GetComponent<Button>()) {
                        if (b->IsPressed()) c = glm::vec4(glm::vec3(c) * 0.78f, c.a);
                        if (!b->interactable) c = glm::vec4(glm::vec3(c) * 0.6f + 0.2f, c.a * 0.7f);
                    }
                    painter->Rect(mn, mx, c, img->cornerRadius * unit, 0.0f, angle, pivotPx);
                    if (const Button* b = go.GetComponent<Button>(); b && b->IsFocused()) {
                        // Keyboard / gamepad focus: a white outline just outside the face,
                        // edged in dark so it shows on light and dark faces alike (a
                        // chosen option is a filled face with a tick, never a ring).
                        const float gap = 5.0f * unit, ring = 4.0f * unit, edge = 2.0f * unit;
                        const glm::vec2 out(gap + ring);
                        painter->Rect(mn - out - edge, mx + out + edge, glm::vec4(0.02f, 0.03f, 0.08f, 0.8f * groupAlpha),
                                      img->cornerRadius * unit + gap + ring + edge, ring + edge, angle, pivotPx);
                        painter->Rect(mn - out, mx + out, glm::vec4(1.0f, 1.0f, 1.0f, groupAlpha),
                                      img->cornerRadius * unit + gap + ring, ring, angle, pivotPx);
                    }
                    if (!img->icon.empty()) {
                        glm::vec4 ic = img->iconColor;
                        ic.a *= groupAlpha;
                        // The icon turns with its widget, as the rectangle under it does.
                        painter->SetTurn(angle, pivotPx);
                        DrawIcon(img->icon, mn, mx, ic);
                        painter->SetTurn(0.0f, pivotPx);
                    }
                } else if (auto* txt = dynamic_cast<Text*>(comp.get())) {
                    if (txt->text.empty()) continue;
                    glm::vec4 c = txt->color;
                    c.a *= groupAlpha;
                    TextLayoutRequest req;
                    req.pixelSize = std::max(4, static_cast<int>(std::lround(txt->fontSize * unit)));
                    req.box = mx - mn;
                    req.alignH = txt->align == TextAlign::Left ? TextAlignH::Left
                                 : txt->align == TextAlign::Right ? TextAlignH::Right
                                                                  : TextAlignH::Center;
                    req.alignV = TextAlignV::Middle;
                    const TextLayoutResult lay = TextLayout::Lay(atlas, txt->text, req);
                    if (txt->outline) {
                        const float o = std::max(1.0f, req.pixelSize / 14.0f);
                        const glm::vec4 oc(0.05f, 0.05f, 0.08f, c.a * 0.85f);
                        for (glm::vec2 d : {glm::vec2(-o, 0), glm::vec2(o, 0), glm::vec2(0, -o), glm::vec2(0, o)})
                            painter->Text(lay, mn + d, oc);
                    }
                    painter->Text(lay, mn, c);
                    if (txt->bold) painter->Text(lay, mn + glm::vec2(std::max(1.0f, req.pixelSize / 24.0f), 0.0f), c);
                }
            }
        }
        if (!kept) {  // a driver that refuses the picture: straight onto the window
            painter->Flush(glm::ortho(0.0f, float(w), float(h), 0.0f, -1.0f, 1.0f));
            return long(w) * h;
        }
        const long drawn = painter->FlushChanges(w, h, fresh || redrawAll);
        // Onto the window only where the picture holds anything (squares of 32 pixels):
        // the rest of it is see-through and would change nothing. Its colours are
        // already weighted by their cover (the blending above builds them so from a
        // see-through start), so they go on as they are.
        pictureCorners.clear();
        for (const glm::ivec4& r : painter->Covered(32))
            AddPictureRect({float(r.x) / float(w), 1.0f - float(r.w) / float(h)},
                           {float(r.z) / float(w), 1.0f - float(r.y) / float(h)});
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        if (!pictureCorners.empty()) {
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            DrawPicture(ui.color);
        }
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        return drawn;
    }

    // Simple icons drawn from shapes inside a rectangle (pixels, y down).
    void DrawIcon(const std::string& name, glm::vec2 mn, glm::vec2 mx, const glm::vec4& c) {
        const glm::vec2 size = mx - mn;
        const float s = std::min(size.x, size.y) * 0.6f;
        const glm::vec2 o = (mn + mx) * 0.5f;
        auto P = [&](float x, float y) { return o + glm::vec2(x, y) * s; };  // -0.5..0.5 square
        const float t = s * 0.12f;
        if (name == "pause") {
            painter->Rect(P(-0.35f, -0.45f), P(-0.08f, 0.45f), c, t * 0.4f);
            painter->Rect(P(0.08f, -0.45f), P(0.35f, 0.45f), c, t * 0.4f);
        } else if (name == "play" || name == "right" || name == "next") {
            painter->Triangle(P(-0.3f, -0.45f), P(0.45f, 0.0f), P(-0.3f, 0.45f), c);
        } else if (name == "left" || name == "back") {
            painter->Triangle(P(0.3f, -0.45f), P(0.3f, 0.45f), P(-0.45f, 0.0f), c);
        } else if (name == "up") {
            painter->Triangle(P(-0.45f, 0.3f), P(0.0f, -0.45f), P(0.45f, 0.3f), c);
        } else if (name == "arrow") {  // a pointer: head up, with a short shaft
            painter->Triangle(P(-0.45f, 0.05f), P(0.0f, -0.55f), P(0.45f, 0.05f), c);
            painter->Triangle(P(-0.16f, 0.05f), P(0.16f, 0.05f), P(0.16f, 0.5f), c);
            painter->Triangle(P(-0.16f, 0.05f), P(0.16f, 0.5f), P(-0.16f, 0.5f), c);
        } else if (name == "down") {
            painter->Triangle(P(-0.45f, -0.3f), P(0.45f, -0.3f), P(0.0f, 0.45f), c);
        } else if (name == "close") {
            painter->Line(P(-0.4f, -0.4f), P(0.4f, 0.4f), t * 1.4f, c);
            painter->Line(P(-0.4f, 0.4f), P(0.4f, -0.4f), t * 1.4f, c);
        } else if (name == "sound_on" || name == "sound_off") {
            painter->Rect(P(-0.45f, -0.15f), P(-0.25f, 0.15f), c);
            painter->Triangle(P(-0.3f, -0.15f), P(0.05f, -0.45f), P(0.05f, 0.45f), c);
            painter->Triangle(P(-0.3f, -0.15f), P(0.05f, 0.45f), P(-0.3f, 0.15f), c);
            if (name == "sound_on") {
                painter->Circle(P(0.05f, 0.0f), s * 0.25f, c, t * 0.6f);
                painter->Circle(P(0.05f, 0.0f), s * 0.42f, c, t * 0.6f);
                painter->Rect(P(-0.2f, -0.5f), P(0.1f, 0.5f), glm::vec4(0.0f));
            } else {
                painter->Line(P(0.15f, -0.2f), P(0.45f, 0.2f), t, c);
                painter->Line(P(0.15f, 0.2f), P(0.45f, -0.2f), t, c);
            }
        } else if (name == "restart") {
            // A circular arrow: three quarters of a ring, its head at the open end
            // pointing on round (clockwise on screen).
            const float r = 0.36f;
            const int n = 14;
            glm::vec2 prev = P(r * std::cos(-1.2f), r * std::sin(-1.2f));
            for (int i = 1; i <= n; ++i) {
                const float a = -1.2f + 4.7f * float(i) / float(n);
                const glm::vec2 p = P(r * std::cos(a), r * std::sin(a));
                painter->Line(prev, p, t * 1.1f, c);
                prev = p;
            }
            // The head at angle -1.2 (upper right), tangent pointing back towards the gap.
            const float a0 = -1.2f;
            const glm::vec2 tip = P(r * std::cos(a0) + 0.2f * std::sin(a0), r * std::sin(a0) - 0.2f * std::cos(a0));
            const glm::vec2 outer = P((r + 0.16f) * std::cos(a0), (r + 0.16f) * std::sin(a0));
            const glm::vec2 inner = P((r - 0.16f) * std::cos(a0), (r - 0.16f) * std::sin(a0));
            painter->Triangle(outer, tip, inner, c);
        } else if (name == "home") {
            painter->Triangle(P(-0.5f, 0.0f), P(0.0f, -0.5f), P(0.5f, 0.0f), c);
            painter->Rect(P(-0.32f, 0.0f), P(0.32f, 0.45f), c);
        } else if (name == "lock") {
            painter->Circle(P(0.0f, -0.15f), s * 0.25f, c, t);
            painter->Rect(P(-0.38f, -0.05f), P(0.38f, 0.48f), c, t * 0.5f);
        } else if (name == "coin") {
            painter->Circle(o, s * 0.48f, c);
            painter->Circle(o, s * 0.34f, glm::vec4(glm::vec3(c) * 0.75f, c.a), t * 0.6f);
        } else if (name == "fuel") {
            painter->Rect(P(-0.35f, -0.4f), P(0.2f, 0.48f), c, t * 0.5f);
            painter->Rect(P(-0.22f, -0.28f), P(0.07f, -0.02f), glm::vec4(glm::vec3(c) * 0.4f, c.a));
            painter->Line(P(0.2f, -0.2f), P(0.42f, 0.0f), t * 0.8f, c);
            painter->Line(P(0.42f, 0.0f), P(0.42f, 0.35f), t * 0.8f, c);
        } else if (name == "camera") {
            painter->Rect(P(-0.45f, -0.25f), P(0.45f, 0.35f), c, t * 0.5f);
            painter->Rect(P(-0.15f, -0.38f), P(0.15f, -0.25f), c);
            painter->Circle(P(0.0f, 0.05f), s * 0.17f, glm::vec4(glm::vec3(c) * 0.35f, c.a));
        } else if (name == "settings") {
            for (int i = 0; i < 4; ++i) {
                const float a = i * 0.785398f;
                const glm::vec2 d(std::cos(a), std::sin(a));
                painter->Line(o - d * s * 0.45f, o + d * s * 0.45f, t * 1.6f, c);
            }
            painter->Circle(o, s * 0.3f, c);
            painter->Circle(o, s * 0.12f, glm::vec4(glm::vec3(c) * 0.3f, c.a));
        } else if (name == "check") {
            painter->Line(P(-0.4f, 0.0f), P(-0.1f, 0.3f), t * 1.4f, c);
            painter->Line(P(-0.1f, 0.3f), P(0.45f, -0.35f), t * 1.4f, c);
        } else if (name == "video") {
            painter->Rect(P(-0.5f, -0.3f), P(0.2f, 0.3f), c, t * 0.5f);
            painter->Triangle(P(0.2f, 0.0f), P(0.5f, -0.3f), P(0.5f, 0.3f), c);
        } else if (name == "wheel") {
            painter->Circle(o, s * 0.48f, c, t);
            painter->Circle(o, s * 0.1f, c);
            painter->Line(P(-0.45f, 0.0f), P(0.45f, 0.0f), t, c);
            painter->Line(P(0.0f, 0.0f), P(0.0f, 0.45f), t, c);
        } else if (name == "circle") {
            painter->Circle(o, s * 0.48f, c);
        } else if (name == "tyre") {
            // A rim with four spokes inside the tyre's colour: the spokes show it turn.
            const glm::vec4 rubber(glm::vec3(c) * 0.22f, c.a);
            painter->Circle(o, s * 0.5f, rubber);
            painter->Circle(o, s * 0.33f, c);
            painter->Circle(o, s * 0.25f, glm::vec4(glm::vec3(c) * 0.55f, c.a));
            painter->Line(P(-0.25f, 0.0f), P(0.25f, 0.0f), t * 0.8f, c);
            painter->Line(P(0.0f, -0.25f), P(0.0f, 0.25f), t * 0.8f, c);
            painter->Circle(o, s * 0.08f, rubber);
        } else if (name == "hand") {
            painter->Rect(P(-0.12f, -0.5f), P(0.12f, 0.1f), c, t);
            painter->Rect(P(-0.35f, -0.05f), P(0.38f, 0.5f), c, t * 1.5f);
        }
    }

    // ==== unchanged frames ============================================================

    // What the 3D world would show, as a hash: the camera, poses, materials, mesh
    // versions, labels, light. Each item's look was hashed when it was collected.
    uint64_t WorldSignature(const Camera* cam) const {
        FrameHash f;
        if (cam) {
            f.Add(cam->gameObject().WorldMatrix());
            f.Add(cam->backgroundColor);
            f.Add(cam->clearMode);
            f.Add(cam->fieldOfView);
            f.Add(cam->nearClip);
            f.Add(cam->farClip);
            f.Add(cam->mirrored);
        }
        // The moving meshes by their looks (pose, mesh version, material, hashed when
        // collected); the still ones by the grouping that holds them.
        f.Add(staticGeneration);
        for (const DrawItem& it : items)
            if (it.look != 0) f.Add(it.look);
        for (const LabelItem& l : labels) {
            f.Add(l.label->text);
            f.Add(l.position);
            f.Add(l.rotation);
            f.Add(l.label->color);
            f.Add(l.label->backgroundColor);
            f.Add(l.label->characterSize);
        }
        if (sun) {
            f.Add(sun->gameObject().WorldMatrix());
            f.Add(sun->color);
            f.Add(sun->intensity);
            f.Add(sun->shadows);
            f.Add(sun->shadowStrength);
            f.Add(sun->shadowDistance);
        }
        if (const Environment* env = environment) {
            f.Add(env->ambientSky);
            f.Add(env->ambientGround);
            f.Add(env->fog);
            f.Add(env->fogColor);
            f.Add(env->fogStart);
            f.Add(env->fogEnd);
            f.Add(env->skyZenith);
            f.Add(env->skyHorizon);
        }
        return f.h;
    }

    // What the interface would show, as a hash: every widget's look, the window's size
    // and the textures.
    uint64_t Signature(const std::vector<ui::DrawItem>& order, int w, int h) {
        FrameHash f;
        f.Add(TextureLibrary::Revision());
        f.Add(GraphicsQuality::CurrentPreset());
        f.Add(w);
        f.Add(h);
        for (const ui::DrawItem& item : order) {
            GameObject& go = *item.object;
            f.Add(item.rect.min);
            f.Add(item.rect.max);
            f.Add(go.Rotation());
            f.Add(CanvasGroup::GroupAlpha(go));
            for (const auto& comp : go.Components()) {
                f.Add(comp->enabled());
                if (auto* img = dynamic_cast<Image*>(comp.get())) {
                    f.Add(img->color);
                    f.Add(img->cornerRadius);
                    f.Add(img->icon);
                    f.Add(img->iconColor);
                } else if (auto* txt = dynamic_cast<Text*>(comp.get())) {
                    f.Add(txt->text);
                    f.Add(txt->color);
                    f.Add(txt->fontSize);
                    f.Add(txt->align);
                    f.Add(txt->bold);
                    f.Add(txt->outline);
                } else if (auto* b = dynamic_cast<Button*>(comp.get())) {
                    f.Add(b->IsPressed());
                    f.Add(b->IsFocused());
                    f.Add(b->interactable);
                }
            }
        }
        return f.h;
    }

    void DrawStats(int w, int h, const RenderStats& st) {
        char line[160];
        std::snprintf(line, sizeof line, "%.0f fps   frame %.2f ms   render %.2f ms   %d draws   %d tris",
                      st.fps, st.frameCpuMs, st.renderCpuMs, st.drawCalls, st.triangles);
        TextLayoutRequest req;
        req.pixelSize = std::max(12, h / 48);
        req.wrap = false;
        const TextLayoutResult lay = TextLayout::Lay(atlas, line, req);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const float pad = req.pixelSize * 0.4f;
        painter->Rect(glm::vec2(4.0f), glm::vec2(4.0f + lay.extent.x + 2 * pad, 4.0f + lay.extent.y + 2 * pad),
                      glm::vec4(0, 0, 0, 0.55f), pad);
        painter->Text(lay, glm::vec2(4.0f + pad), glm::vec4(0.6f, 1.0f, 0.6f, 1.0f));
        painter->Flush(glm::ortho(0.0f, float(w), float(h), 0.0f, -1.0f, 1.0f));
    }
};

GlRenderer::GlRenderer(RenderWindow& window, const FontFile& font) : impl_(std::make_unique<Impl>(window, font)) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::SetPoseSource(PoseSource source) { impl_->poseSource = std::move(source); }

void GlRenderer::Invalidate() { impl_->invalid = true; }

void GlRenderer::DrawNextFrame() { impl_->drawNext = true; }

void GlRenderer::RequestScreenshot(const std::string& path) {
    impl_->screenshotPath = path;
    impl_->screenshotDone = false;
}

bool GlRenderer::TakeScreenshotResult(bool& ok, std::string& error) {
    if (!impl_->screenshotDone) return false;
    impl_->screenshotDone = false;
    ok = impl_->screenshotOk;
    error = impl_->screenshotError;
    return true;
}

bool GlRenderer::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) const {
    width = impl_->window.DrawableWidth();
    height = impl_->window.DrawableHeight();
    if (width <= 0 || height <= 0) return false;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)  // GL's rows run bottom to top
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height - 1 - y) * row], row);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

// ==== frame ===========================================================================

void GlRenderer::Render(Engine& engine) {
    Impl& im = *impl_;
    const auto t0 = std::chrono::steady_clock::now();
    const double realDt = std::chrono::duration<double>(t0 - im.lastFrame).count();
    im.lastFrame = t0;
    if (realDt > 0.0) stats_.fps = stats_.fps <= 0.0 ? 1.0 / realDt : stats_.fps * 0.95 + 0.05 / realDt;
    const int w = im.window.DrawableWidth(), h = im.window.DrawableHeight();
    if (w <= 0 || h <= 0) return;
    RenderStats st = stats_;
    st.drawCalls = st.triangles = st.meshesCulled = 0;

    const glm::vec2 points(im.window.Width(), im.window.Height());
    Canvas::ScreenPixels() = points;
    const std::vector<ui::DrawItem> order = ui::DrawOrder(engine, points);

    // A frame that would look exactly like the one on screen is not drawn again: a
    // still menu then costs next to nothing. The overlay changes every frame anyway.
    const uint64_t signature = im.Signature(order, w, h);
    const bool forced = im.invalid || im.drawNext || showStats_ || !im.screenshotPath.empty();
    // Under a pause the game clock crawls (a time scale of 0.0001): whatever moves on
    // it changes by a hair each frame, and drawing the world again for that would
    // cost a whole frame to show no visible change. So while the clock runs at under
    // a hundredth of its speed, the world is looked at again only once 2 ms of game
    // time (20 s of real time at the pause's scale) have passed since the picture on
    // screen; at any other speed, every frame. The interface is drawn whenever it
    // changes.
    constexpr double kCrawlingScale = 0.01, kCrawlGameSeconds = 0.002;
    const bool interfaceShown = !forced && signature == im.lastSignature;
    if (interfaceShown && engine.clock.timeScale < kCrawlingScale &&
        engine.clock.time - im.lastDrawnGameTime < kCrawlGameSeconds) {
        drawn_ = false;  // the figures of the picture on screen stay as they were
        return;
    }
    if (im.frames == 0) {
        // Nearly every frame draws plain and textured meshes: their programs build
        // (in the background, where the driver can) while the scene is gathered.
        const int shadow = GraphicsQuality::Current().shadows ? kVarShadow : 0;
        im.StartLit(shadow);
        im.StartLit(shadow | kVarTex);
    }
    im.CollectScene(engine);
    const std::vector<Camera*>& cams = im.cameras;
    const uint64_t world = im.WorldSignature(cams.empty() ? nullptr : cams.front());
    if (interfaceShown && world == im.lastWorld) {
        drawn_ = false;
        return;
    }
    im.lastSignature = signature;
    im.lastWorld = world;
    im.lastDrawnGameTime = engine.clock.time;
    const bool redrawAll = im.invalid;
    im.invalid = im.drawNext = false;
    drawn_ = true;

    if (cams.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glClearColor(0.08f, 0.09f, 0.11f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        // The scene goes to an off-screen picture at the render scale, which is then
        // put onto the window (stretched when smaller); the interface is drawn over it
        // at full size.
        const int scale = std::clamp(GraphicsQuality::Current().renderScalePercent, 25, 100);
        const int sw = std::max(1, w * scale / 100), sh = std::max(1, h * scale / 100);
        bool fresh = false;
        if (im.scene.Fit(sw, sh, GL_LINEAR, true, fresh)) {  // read smoothed when stretched
            im.DrawScene(*cams.front(), im.scene.fbo, sw, sh, st);
            im.PresentScene(w, h);
        } else {
            // Without a target of its own the scene has no depth buffer to draw with:
            // the window has none. Said once; the interface still shows.
            if (!im.targetRefused) std::fprintf(stderr, "the driver refuses an off-screen picture for the scene\n");
            im.targetRefused = true;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, w, h);
            glClearColor(0.08f, 0.09f, 0.11f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    st.interfacePixels = im.DrawInterface(order, w, h, redrawAll);
    st.drawCalls += static_cast<int>(im.painter->DrawCalls());
    im.painter->ResetCounters();
    if (showStats_) im.DrawStats(w, h, stats_);

    if (++im.frames % 120 == 0) {
        im.SweepMeshes();
    }
    st.renderCpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    stats_ = st;

    if (!im.screenshotPath.empty()) {
        PngImage img;
        im.screenshotOk = ReadPixels(img.width, img.height, img.rgba) && img.Save(im.screenshotPath, &im.screenshotError);
        if (!im.screenshotOk && im.screenshotError.empty()) im.screenshotError = "nothing was rendered";
        im.screenshotDone = true;
        im.screenshotPath.clear();
    }
}

}  // namespace hh
