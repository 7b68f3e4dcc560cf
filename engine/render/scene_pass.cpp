#include "engine/render/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/light.h"
#include "engine/render/shadow_pass.h"

namespace hh {
namespace {

// The scene's draws between two flushes (see DrawOpaque). Fewer start the drawing
// threads sooner but cost each flush's setting up; from 20 to 40 the frame time is the
// same.
constexpr size_t kDrawsPerFlush = 24;

// A flat mesh that its pose keeps level.
bool LiesFlat(const DrawItem& it) {
    const glm::mat4& m = it.model;
    return it.gpu->flat && std::abs(m[0].y) <= 1e-3f * glm::length(glm::vec3(m[0])) &&
           std::abs(m[2].y) <= 1e-3f * glm::length(glm::vec3(m[2]));
}

// Runs of at least kMinInstances items of one mesh and one material, pulled out of
// `list` (which keeps the rest, in order). Batched and single items alike may join.
using Run = std::vector<const DrawItem*>;
std::vector<Run> TakeInstanceRuns(std::vector<const DrawItem*>& list) {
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

}  // namespace

CameraView ScenePass::ViewOf(const Camera& cam, const ScenePoseSource& poses, int w, int h) {
    const GameObject& camGo = cam.gameObject();
    CameraView v;
    v.position = camGo.Position();
    v.rotation = camGo.Rotation();
    glm::vec3 pp;
    glm::quat pr;
    if (poses && poses(camGo, pp, pr)) {
        v.position = pp;
        v.rotation = pr;
    }
    v.forward = v.rotation * glm::vec3(0, 0, 1);
    const glm::vec3 up = v.rotation * glm::vec3(0, 1, 0);
    const float aspect = h > 0 ? float(w) / float(h) : 1.0f;
    const float nearClip = std::max(cam.nearClip, 0.01f);
    v.farClip = std::max(cam.farClip, nearClip * 2.0f);
    // The world is laid out with +x to the right of +z (forward) and y up, so the view
    // is left-handed; triangles wound with their cross product outwards then appear
    // clockwise on screen.
    const glm::mat4 view = glm::lookAtLH(v.position, v.position + v.forward, up);
    v.proj = glm::perspectiveLH_NO(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 170.0f)), aspect, nearClip,
                                   v.farClip);
    // A mirrored view flips x on screen, which also turns every triangle's winding.
    if (cam.mirrored) v.proj = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)) * v.proj;
    v.mirrored = cam.mirrored;
    v.viewProj = v.proj * view;
    return v;
}

ScenePass::Sunlight ScenePass::SunlightOf(const Light* sun) {
    Sunlight s;
    s.dir = glm::normalize(glm::vec3(0.4f, 0.8f, 0.3f));
    if (sun && sun->enabled()) {
        s.dir = -glm::normalize(sun->gameObject().Forward());
        s.color = sun->color * sun->intensity;
        s.shadows = sun->shadows && GraphicsQuality::Current().shadows;
        s.shadowStrength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
        s.shadowDistance = std::max(sun->shadowDistance, 5.0f);
    }
    return s;
}

void ScenePass::Draw(const Camera& cam, const CameraView& view, SceneCollection& scene, uint64_t stillGeneration,
                     GLuint target, int w, int h, const glm::ivec4& hidden, RenderStats& st) {
    Environment defaults;
    const Environment& env = scene.environment ? *scene.environment : defaults;
    const Sunlight light = SunlightOf(scene.sun);
    // Solid-colour views (underwater) show no sky surfaces.
    const bool withSky = cam.clearMode == CameraClear::Sky;
    glm::mat4 lightViewProj(1.0f);
    if (light.shadows) {
        const ShadowPass::Box box = ShadowPass::FrameBox(view.position, view.forward, light.dir, light.shadowDistance);
        lightViewProj = shadows_.Draw(box, light.dir, scene.items, stillGeneration, pass_.shadowBox, st);
        glFlush();  // the sun's map is drawn while the scene's draws are prepared
    }
    Begin(cam, view, light, env, lightViewProj, target, w, h, hidden);
    Buckets b = Sort(scene.items, view, env, withSky, hidden, w, h, st);
    DrawOpaque(b.opaque, st);
    if (withSky) DrawSkyGradient(view, env, light, st);
    DrawSkyItems(b.sky, view, st);
    DrawBlended(b.blended, st);
    glEnable(GL_CULL_FACE);
}

void ScenePass::Begin(const Camera& cam, const CameraView& view, const Sunlight& light, const Environment& env,
                      const glm::mat4& lightViewProj, GLuint target, int w, int h, const glm::ivec4& hidden) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, w, h);
    glDepthMask(GL_TRUE);
    const glm::vec4 bg = cam.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Under a panel the whole pass would otherwise shade pixels nobody sees: the
    // software rasteriser tests depth before it shades, and skips a block of pixels
    // that all fail.
    if (hidden.x < hidden.z && hidden.y < hidden.w) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(hidden.x, h - hidden.w, hidden.z - hidden.x, hidden.w - hidden.y);  // GL counts rows from the bottom
        const GLfloat nearest = 0.0f;
        glClearBufferfv(GL_DEPTH, 0, &nearest);
        glDisable(GL_SCISSOR_TEST);
    }

    ++litStamp_;
    lit_ = nullptr;
    PassValues& p = pass_;
    p.viewProj = view.viewProj;
    p.lightViewProj = lightViewProj;
    p.mapPerMetre = 0.5f * glm::length(glm::vec3(lightViewProj[0][0], lightViewProj[1][0], lightViewProj[2][0]));
    p.shadows = light.shadows;
    p.shadowStrength = light.shadowStrength;
    p.sunDir = light.dir;
    p.sunColor = light.color;
    p.ambSky = env.ambientSky;
    p.ambGround = env.ambientGround;
    p.fogColor = env.fog ? env.fogColor : glm::vec3(0.0f);
    // Without fog the range starts past the far plane, so nothing fades.
    p.fogRange = env.fog ? glm::vec2(env.fogStart, env.fogEnd) : glm::vec2(1e9f, 2e9f);
    p.camPos = view.position;
    p.pixelRay = glm::vec4(2.0f / float(std::max(w, 1)), 2.0f / float(std::max(h, 1)), 1.0f / view.proj[0][0],
                           1.0f / view.proj[1][1]);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows_.Map());
    glActiveTexture(GL_TEXTURE0);
    glCullFace(GL_BACK);
    glFrontFace(view.mirrored ? GL_CCW : GL_CW);
    device_.ForgetState();  // unknown: the next draw sets them
}

ScenePass::Buckets ScenePass::Sort(std::vector<DrawItem>& items, const CameraView& view, const Environment& env,
                                   bool withSky, const glm::ivec4& hidden, int w, int h, RenderStats& st) {
    const Frustum frustum(view.viewProj);
    const bool anyHidden = hidden.x < hidden.z && hidden.y < hidden.w;
    // Whether a bounding sphere, seen from in front, lies wholly inside `hidden` on the
    // target: its centre's projection, widened by its radius seen at its nearest depth
    // (a little more than the sphere's true outline).
    auto underPanel = [&](const glm::vec3& centre, float radius) {
        const float z = glm::dot(centre - view.position, view.forward);
        if (z - radius <= 0.05f) return false;
        const glm::vec4 c = view.viewProj * glm::vec4(centre, 1.0f);
        if (c.w <= 0.0f) return false;
        const glm::vec2 ndc = glm::vec2(c) / c.w;
        const glm::vec2 reach(std::abs(view.proj[0][0]) * radius / (z - radius), std::abs(view.proj[1][1]) * radius / (z - radius));
        const float x0 = (ndc.x - reach.x) * 0.5f + 0.5f, x1 = (ndc.x + reach.x) * 0.5f + 0.5f;
        const float y0 = 0.5f - (ndc.y + reach.y) * 0.5f, y1 = 0.5f - (ndc.y - reach.y) * 0.5f;  // y down
        return x0 * float(w) >= float(hidden.x) && x1 * float(w) <= float(hidden.z) && y0 * float(h) >= float(hidden.y) &&
               y1 * float(h) <= float(hidden.w);
    };
    Buckets b;
    for (DrawItem& it : items) {
        if (it.material->sky) {
            if (withSky) b.sky.push_back(&it);
            continue;
        }
        if (!frustum.Sees(it.centre, it.radius) || (anyHidden && underPanel(it.centre, it.radius))) {
            ++st.meshesCulled;
            continue;
        }
        it.depth = glm::distance(it.centre, view.position);
        // Wholly past the fog's end it would be drawn in the fog's colour alone.
        if (env.fog && it.material->fog && it.depth - it.radius > env.fogEnd) {
            ++st.meshesCulled;
            continue;
        }
        if (it.material->transparent || it.material->baseColor.a < 0.999f) b.blended.push_back(&it);
        else b.opaque.push_back(&it);
    }
    return b;
}

void ScenePass::DrawOpaque(std::vector<const DrawItem*>& opaque, RenderStats& st) {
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
}

// The sky after the opaque surfaces: it lies on the far plane, so the depth test
// leaves only the pixels nothing covers to shade (the software rasteriser then skips
// most of it).
void ScenePass::DrawSkyGradient(const CameraView& view, const Environment& env, const Sunlight& light,
                                RenderStats& st) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    GlShader& sky = programs_.Sky();
    sky.Use();
    sky.Set("uInvViewProj", glm::inverse(view.viewProj));
    sky.Set("uZenith", env.skyZenith);
    sky.Set("uHorizon", env.skyHorizon);
    sky.Set("uGround", env.fog ? env.fogColor : env.skyHorizon);
    sky.Set("uSunDir", light.dir);
    sky.Set("uSunColor", light.color);
    device_.DrawFullScreenTriangle();
    ++st.drawCalls;
    lit_ = nullptr;  // the next lit draw makes its program current again
}

// Sky surfaces (the dome): centred on the camera, over the sky, under the rest.
void ScenePass::DrawSkyItems(const std::vector<const DrawItem*>& sky, const CameraView& view, RenderStats& st) {
    if (!sky.empty()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (const DrawItem* it : sky) {
            DrawItem moved = *it;
            moved.model[3] = glm::vec4(view.position, 1.0f);
            DrawItemNow(moved, st);
        }
        glDisable(GL_BLEND);
    }
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

void ScenePass::DrawBlended(std::vector<const DrawItem*>& blended, RenderStats& st) {
    if (blended.empty()) return;
    std::sort(blended.begin(), blended.end(), [](const DrawItem* a, const DrawItem* b) { return a->depth > b->depth; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const DrawItem* it : blended) DrawItemNow(*it, st);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// ---- lit draws -------------------------------------------------------------------

LitProgram& ScenePass::UseLit(int variant) {
    LitProgram& p = programs_.Lit(variant);
    if (lit_ != &p) {
        p.shader->Use();
        lit_ = &p;
    }
    if (p.stamp != litStamp_) {
        p.stamp = litStamp_;
        GlShader& sh = *p.shader;
        const int* u = p.slot;
        sh.Set(u[uViewProj], pass_.viewProj);
        sh.Set(u[uLightViewProj], pass_.lightViewProj);
        sh.Set(u[uTex], 0);
        sh.Set(u[uShadow], 1);
        sh.Set(u[uShadowStrength], pass_.shadowStrength);
        sh.Set(u[uShadowBox], pass_.shadowBox);
        sh.Set(u[uSunDir], pass_.sunDir);
        sh.Set(u[uSunColor], pass_.sunColor);
        sh.Set(u[uAmbSky], pass_.ambSky);
        sh.Set(u[uAmbGround], pass_.ambGround);
        sh.Set(u[uFogColor], pass_.fogColor);
        sh.Set(u[uCamPos], pass_.camPos);
        sh.Set(u[uPixelRay], pass_.pixelRay);
    }
    return p;
}

// Whether a mesh may reach into the shadowed box, seen from the sun. One wholly
// outside it is drawn by the variant without the shadow lookup: the lookup would
// find every pixel of it lit, and a software rasteriser pays for it all the same.
bool ScenePass::MayBeShadowed(const DrawItem& it) const {
    if (!pass_.shadows) return false;
    const glm::mat4& m = pass_.lightViewProj;
    const glm::vec2 c = glm::vec2(m * glm::vec4(it.centre, 1.0f)) * 0.5f + 0.5f;
    const float r = it.radius * pass_.mapPerMetre;
    return std::abs(c.x - pass_.shadowBox.x) < pass_.shadowBox.z + r &&
           std::abs(c.y - pass_.shadowBox.y) < pass_.shadowBox.w + r;
}

LitProgram& ScenePass::UseMaterial(const Material& m, bool instanced, bool shadowed) {
    const GLuint tex = m.texture.empty() ? 0 : gpu_.Texture(m.texture);
    const int variant = (tex ? kVarTex : 0) | (shadowed ? kVarShadow : 0) | (instanced ? kVarInstanced : 0);
    LitProgram& p = UseLit(variant);
    GlShader& sh = *p.shader;
    const int* u = p.slot;
    sh.Set(u[uBaseColor], m.baseColor);
    sh.Set(u[uUvOffset], m.mainTextureOffset);
    sh.Set(u[uUvScale], m.mainTextureScale);
    sh.Set(u[uUnlit], (m.unlit || m.sky) ? 1 : 0);
    sh.Set(u[uFogRange], (m.fog && !m.sky) ? pass_.fogRange : glm::vec2(1e9f, 2e9f));
    sh.Set(u[uSky], m.sky ? 1 : 0);
    sh.Set(u[uSpecular], std::clamp(m.specular, 0.0f, 1.0f));
    sh.Set(u[uDoubleSided], m.doubleSided ? 1 : 0);
    if (tex) device_.BindTexture(tex);
    device_.SetCulling(!m.doubleSided);
    return p;
}

void ScenePass::DrawItemNow(const DrawItem& it, RenderStats& st) {
    LitProgram& p = UseMaterial(*it.material, false, MayBeShadowed(it));
    p.shader->Set(p.slot[uModel], it.model);
    p.shader->Set(p.slot[uNormalMat], glm::transpose(glm::inverse(it.model)));
    glBindVertexArray(it.gpu->vao);
    glDrawElements(GL_TRIANGLES, it.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    ++st.drawCalls;
    st.triangles += it.gpu->indexCount / 3;
}

void ScenePass::DrawRuns(const std::vector<Run>& runs, RenderStats& st) {
    if (runs.empty()) return;
    const std::vector<size_t> first = device_.UploadInstances(runs);
    for (size_t r = 0; r < runs.size(); ++r) {
        const DrawItem& head = *runs[r].front();
        UseMaterial(*head.material, true, pass_.shadows);
        device_.DrawInstances(*head.gpu, first[r], runs[r].size());
        ++st.drawCalls;
        st.triangles += head.gpu->indexCount / 3 * static_cast<int>(runs[r].size());
    }
}

}  // namespace hh
