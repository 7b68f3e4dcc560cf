#include "engine/render/render_programs.h"

#include <string>

#include "engine/render/program_cache.h"

namespace hh {
namespace {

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

const char* const kLitUniformNames[kLitUniforms] = {
    "uModel", "uNormalMat", "uViewProj", "uLightViewProj", "uUvOffset", "uUvScale", "uSky", "uUnlit",
    "uDoubleSided", "uSunDir", "uSunColor", "uAmbSky", "uAmbGround", "uCamPos", "uSpecular", "uBaseColor",
    "uTex", "uShadow", "uShadowStrength", "uFogColor", "uFogRange", "uShadowBox", "uPixelRay"};

std::string WithDefines(const char* body, int variant) {
    std::string src = "#version 330 core\n";
    if (variant & kVarTex) src += "#define TEX\n";
    if (variant & kVarShadow) src += "#define SHADOW\n";
    if (variant & kVarInstanced) src += "#define INSTANCED\n";
    return src + body;
}

}  // namespace

ProgramSetup::ProgramSetup() { GlShader::PrepareContext(ProgramCache::DefaultDir()); }

RenderPrograms::RenderPrograms()
    : depth_(WithDefines(kDepthVs, 0).c_str(), kDepthFs, "shadow depth"),
      sky_(kSkyVs, kSkyFs, "sky"),
      present_(kPresentVs, kPresentFs, "picture onto window") {}

void RenderPrograms::Finish() {
    // All of them were started before any is waited for, so a driver that compiles
    // in the background builds them side by side; a broken one stops the game here.
    depth_.Finish();
    sky_.Finish();
    present_.Finish();
    present_.Use();
    present_.Set("uScene", 0);  // the picture is always on unit 0
    depthMvp_ = depth_.Slot("uMvp");
}

void RenderPrograms::StartLit(int variant) {
    LitProgram& p = lit_[variant];
    if (!p.shader)
        p.shader = std::make_unique<GlShader>(WithDefines(kLitVs, variant).c_str(),
                                              WithDefines(kLitFs, variant).c_str(), "lit");
}

LitProgram& RenderPrograms::Lit(int variant) {
    LitProgram& p = lit_[variant];
    if (!p.slotsFound) {
        StartLit(variant);
        for (int u = 0; u < kLitUniforms; ++u) p.slot[u] = p.shader->Slot(kLitUniformNames[u]);
        p.slotsFound = true;
    }
    return p;
}

GlShader& RenderPrograms::DepthInstanced() {
    if (!depthInstanced_)
        depthInstanced_ = std::make_unique<GlShader>(WithDefines(kDepthVs, kVarInstanced).c_str(), kDepthFs,
                                                     "shadow depth, instanced");
    return *depthInstanced_;
}

}  // namespace hh
