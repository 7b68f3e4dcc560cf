#pragma once
// The renderer's shader programs: the lit program in its variants (textured, shadowed,
// instanced), the sun's depth program, the sky gradient and the program that puts a
// picture onto the window. Needs the window's context current.

#include <cstdint>
#include <memory>

#include "engine/render/gl_shader.h"

namespace hh {

// The lit program's uniforms, looked up once per variant.
enum LitUniform {
    uModel, uNormalMat, uViewProj, uLightViewProj, uUvOffset, uUvScale, uSky, uUnlit, uDoubleSided, uSunDir,
    uSunColor, uAmbSky, uAmbGround, uCamPos, uSpecular, uBaseColor, uTex, uShadow, uShadowStrength, uFogColor,
    uFogRange, uShadowBox, uPixelRay, kLitUniforms
};

// Variant bits of the lit program.
constexpr int kVarTex = 1, kVarShadow = 2, kVarInstanced = 4, kLitVariants = 8;

struct LitProgram {
    std::unique_ptr<GlShader> shader;
    int slot[kLitUniforms] = {};
    bool slotsFound = false;
    uint64_t stamp = ~uint64_t{0};  // the scene pass whose shared values it holds
};

// Made before any program of the renderer: how this context builds its programs.
struct ProgramSetup {
    ProgramSetup();
};

class RenderPrograms {
public:
    // Starts building the depth, sky and picture programs; Finish waits for them.
    RenderPrograms();
    RenderPrograms(const RenderPrograms&) = delete;
    RenderPrograms& operator=(const RenderPrograms&) = delete;
    // Throws std::runtime_error when one of them does not build.
    void Finish();

    // Starts building a lit variant (it is waited for when first drawn with).
    void StartLit(int variant);
    // The variant, built, with its uniform slots looked up.
    LitProgram& Lit(int variant);

    GlShader& Depth() { return depth_; }
    int DepthMvp() const { return depthMvp_; }
    GlShader& DepthInstanced();  // built when first asked for
    GlShader& Sky() { return sky_; }
    GlShader& Present() { return present_; }

private:
    ProgramSetup setup_;  // first: before any program starts building
    LitProgram lit_[kLitVariants];
    GlShader depth_;
    std::unique_ptr<GlShader> depthInstanced_;
    int depthMvp_ = -1;
    GlShader sky_;
    GlShader present_;
};

}  // namespace hh
