/*
 * Draws the sun's depth in two layers that share one light matrix, so their depths can be compared
 * texel by texel. FrameBox turns the camera and sun into a light-space box, and Draw takes that
 * box, decides from still_ whether the kept still layer covers it, and redraws that layer only if
 * not. The still layer is then copied into the map the scene reads, and the moving casters are
 * depth-tested on top of it. Items whose look reads 0 count as still. Everything here needs a
 * current GL context.
 */
#include "engine/render/shadow_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl_renderer.h"
#include "engine/render/gl_texture.h"
#include "engine/render/render_programs.h"

namespace hh {
namespace {

// Both maps come from here, so their size and depth format match, which the depth copy in Draw
// requires.
void MakeShadowMap(GLuint& tex, GLuint& fbo) {
    tex = NewClampedTexture(GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // With compare mode on, a shadow sampler returns the result of the depth test, not the depth
    // itself; a point no farther than the stored depth counts as lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    // The framebuffer has no colour attachment, so drawing to and reading from colour are switched
    // off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

ShadowPass::ShadowPass(RenderDevice& device, RenderPrograms& programs) : device_(device), programs_(programs) {
    MakeShadowMap(shadowTex_, shadowFbo_);
    MakeShadowMap(stillTex_, stillFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowPass::~ShadowPass() {
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTex_);
    glDeleteFramebuffers(1, &stillFbo_);
    glDeleteTextures(1, &stillTex_);
}

ShadowPass::Box ShadowPass::FrameBox(const glm::vec3& camPos, const glm::vec3& camFwd, const glm::vec3& sunDir,
                                     float distance) {
    Box b;
    // The sphere round the focus reaches from 0.2 of the distance behind the camera to the full
    // distance ahead. For a distance of 80, the focus is 32 m ahead, the radius 48 m and a texel
    // 96 / 1024 = 0.09375 m.
    const float radius = distance * 0.6f;
    const glm::vec3 focus = camPos + camFwd * (distance * 0.4f);
    // lookAt needs an up vector that is not parallel to the view direction, so a sun near the
    // zenith takes z instead of y.
    const glm::vec3 up = std::abs(sunDir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The eye stays at the origin, so the view depends on the sun's direction alone. That keeps
    // the texel grid in place while the camera moves, and lets Draw reuse a map when the sun has
    // not turned.
    b.view = glm::lookAt(glm::vec3(0.0f), -sunDir, up);
    b.centre = glm::vec3(b.view * glm::vec4(focus, 1.0f));
    b.texel = 2.0f * radius / kShadowSize;
    b.centre.x = std::floor(b.centre.x / b.texel) * b.texel;
    b.centre.y = std::floor(b.centre.y / b.texel) * b.texel;
    return b;
}

glm::mat4 ShadowPass::MapMatrix(const Box& b, const glm::vec3& centre) {
    const float half = 0.5f * kShadowMapSize * b.texel;
    // The view looks down negative z, so distances along it are -z: the range runs 400 m to either
    // side of the centre, to take in casters well outside the box.
    const glm::mat4 proj = glm::ortho(centre.x - half, centre.x + half, centre.y - half, centre.y + half,
                                      -centre.z - 400.0f, -centre.z + 400.0f);
    return proj * b.view;
}

glm::mat4 ShadowPass::Draw(const Box& box, const glm::vec3& sunDir, const std::vector<DrawItem>& items,
                           uint64_t stillGeneration, glm::vec4& boxInMap, RenderStats& st) {
    Still& still = still_;
    // Snapped centres differ by whole texels, so the half texel keeps float rounding from
    // deciding: a move of 127 texels reuses the map, one of 128 redraws it.
    const float slack = (kShadowMargin - 0.5f) * box.texel;
    const bool reuse = still.valid && still.generation == stillGeneration && still.sunDir == sunDir &&
                       still.texel == box.texel && std::abs(box.centre.x - still.centre.x) <= slack &&
                       std::abs(box.centre.y - still.centre.y) <= slack &&
                       std::abs(box.centre.z - still.centre.z) < 100.0f;
    if (!reuse) {
        still.valid = true;
        still.centre = box.centre;
        still.sunDir = sunDir;
        still.texel = box.texel;
        still.generation = stillGeneration;
    }
    // Uses the centre the still layer was drawn for, not the frame's own, or the copied depth
    // would not line up with the moving casters.
    const glm::mat4 lightViewProj = MapMatrix(box, still.centre);
    const float mapSize = kShadowMapSize * box.texel;
    // The box shifts inside the map as the camera moves. After 64 texels along x its centre is 0.5
    // + 64 / 1280 = 0.55, and with a half size of 0.4 it spans 0.15 to 0.95.
    boxInMap = glm::vec4(0.5f + (box.centre.x - still.centre.x) / mapSize,
                         0.5f + (box.centre.y - still.centre.y) / mapSize, 0.5f * kShadowSize / kShadowMapSize,
                         0.5f * kShadowSize / kShadowMapSize);

    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The depth clear below obeys this mask too.
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the sun, so that lit surfaces do not shadow themselves.
    glPolygonOffset(1.5f, 2.0f);
    // The frustum is that of the whole map, so still casters in the margin are drawn before the
    // box moves over them.
    const Frustum f(lightViewProj);
    std::vector<const DrawItem*> stillCasters, movingCasters;
    for (const DrawItem& it : items) {
        if (!it.castShadows || it.material->sky || it.material->transparent || it.material->unlit) continue;
        if (!f.Sees(it.centre, it.radius)) continue;
        (it.look == 0 ? stillCasters : movingCasters).push_back(&it);
    }
    if (!reuse) {
        glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(stillCasters, lightViewProj, st);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
    // Overwrites the whole map, so it needs no clear of its own. GL allows only nearest filtering
    // for depth copies.
    glBlitFramebuffer(0, 0, kShadowMapSize, kShadowMapSize, 0, 0, kShadowMapSize, kShadowMapSize,
                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    DrawCasters(movingCasters, lightViewProj, st);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return lightViewProj;
}

// The list is taken by value because casters that go into runs are removed from it.
void ShadowPass::DrawCasters(std::vector<const DrawItem*> casters, const glm::mat4& lightViewProj, RenderStats& st) {
    // Shadows do not care for materials: one run per mesh.
    std::vector<Run> runs;
    if (casters.size() >= kMinInstances) {
        std::vector<const DrawItem*> sorted = casters;
        // The order of the meshes does not matter, only that equal ones end up side by side.
        std::sort(sorted.begin(), sorted.end(), [](const DrawItem* a, const DrawItem* b) { return a->gpu < b->gpu; });
        std::vector<const DrawItem*> rest;
        for (size_t i = 0; i < sorted.size();) {
            size_t j = i + 1;
            while (j < sorted.size() && sorted[j]->gpu == sorted[i]->gpu) ++j;
            // Meshes with too few copies for a run go back to being drawn one by one.
            if (j - i >= kMinInstances) runs.emplace_back(sorted.begin() + i, sorted.begin() + j);
            else rest.insert(rest.end(), sorted.begin() + i, sorted.begin() + j);
            i = j;
        }
        casters.swap(rest);
    }
    programs_.Depth().Use();
    for (const DrawItem* it : casters) {
        programs_.Depth().Set(programs_.DepthMvp(), lightViewProj * it->model);
        glBindVertexArray(it->gpu->vao);
        glDrawElements(GL_TRIANGLES, it->gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        ++st.drawCalls;
    }
    if (!runs.empty()) {
        GlShader& instanced = programs_.DepthInstanced();
        instanced.Use();
        instanced.Set("uViewProj", lightViewProj);
        const std::vector<size_t> first = device_.UploadInstances(runs);
        for (size_t r = 0; r < runs.size(); ++r) {
            device_.DrawInstances(*runs[r].front()->gpu, first[r], runs[r].size());
            ++st.drawCalls;
        }
    }
}

}  // namespace hh
