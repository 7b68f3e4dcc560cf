/*
 * Draws text labels that stand in the 3D scene, after sorting the caller's list in place from far
 * to near. For each label in view, Draw picks a glyph size from its height on screen, lays the
 * text out in pixels, maps that layout onto a plane in the world, and flushes panel and glyphs
 * before going on to the next.
 */
#include "engine/render/label_pass.h"

#include <algorithm>

#include "engine/render/glyph_atlas.h"
#include "engine/render/scene_pass.h"
#include "engine/render/text_layout.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/text_mesh.h"

namespace hh {

void LabelPass::Draw(std::vector<LabelItem>& labels, const CameraView& view, int h) {
    if (labels.empty()) return;
    const glm::vec3& camPos = view.position;
    const Frustum frustum(view.viewProj);
    // In a mirrored view the labels are turned over too, so their text still reads.
    const glm::vec3 right = view.rotation * glm::vec3(view.mirrored ? -1.0f : 1.0f, 0.0f, 0.0f);
    const glm::vec3 up = view.rotation * glm::vec3(0, 1, 0);
    std::sort(labels.begin(), labels.end(), [&](const LabelItem& a, const LabelItem& b) {
        return glm::distance(a.position, camPos) > glm::distance(b.position, camPos);
    });
    glEnable(GL_DEPTH_TEST);
    // Labels are hidden by the scene but write no depth, so the see-through parts of one cannot
    // cut into another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const LabelItem& l : labels) {
        const TextMesh& tm = *l.label;
        const float dist = glm::distance(l.position, camPos);
        if (dist > view.farClip || !frustum.Sees(l.position, tm.characterSize * 8.0f * l.scale)) continue;
        const float worldLine = tm.characterSize * l.scale;
        const float screenLine = worldLine / std::max(dist, 0.1f) * view.proj[1][1] * 0.5f * float(h);
        int px = static_cast<int>(std::clamp(screenLine, 8.0f, 96.0f));
        px = std::max(8, (px + 3) / 4 * 4);
        TextLayoutRequest req;
        req.pixelSize = px;
        req.wrap = false;
        req.alignH = TextAlignH::Center;
        const TextLayoutResult lay = TextLayout::Lay(atlas_, tm.text, req);
        // Dividing by the chosen size's line height cancels the rounding, so the label's height in
        // the world stays the same when `px` steps.
        const float k = worldLine / atlas_.LineHeight(px);  // world units per glyph pixel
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
            painter_.Quad3(c, tm.backgroundColor, half + glm::vec2(pad), px * 0.4f);
        }
        for (const PlacedGlyph& g : lay.glyphs) {
            // The layout centres each line in a box of zero width; shift it back.
            const float x0 = g.topLeft.x + half.x, y0 = g.topLeft.y;
            const glm::vec3 c[4] = {at(x0, y0), at(x0 + g.size.x, y0), at(x0 + g.size.x, y0 + g.size.y),
                                    at(x0, y0 + g.size.y)};
            painter_.Glyph3(c, g.atlasRect, tm.color);
        }
        painter_.Flush(view.viewProj);
    }
    // Depth writes must come back on, or a later depth clear would have no effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace hh
