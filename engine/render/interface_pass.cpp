#include "engine/render/interface_pass.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/interface_icons.h"
#include "engine/render/render_device.h"
#include "engine/render/render_window.h"
#include "engine/render/text_layout.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace hh {

long InterfacePass::Draw(const std::vector<ui::DrawItem>& order, int w, int h, bool redrawAll,
                         const glm::ivec4& opaque) {
    const glm::vec2 points(window_.Width(), window_.Height());
    bool fresh = false;
    const bool kept = picture_.Fit(w, h, GL_NEAREST, false, fresh);  // read 1:1, texel for pixel
    if (kept) {
        glBindFramebuffer(GL_FRAMEBUFFER, picture_.fbo);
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
            painter_.Group(comp.get());
            if (auto* img = dynamic_cast<Image*>(comp.get())) {
                glm::vec4 c = img->color;
                c.a *= groupAlpha;
                if (const Button* b = go.GetComponent<Button>()) {
                    if (b->IsPressed()) c = glm::vec4(glm::vec3(c) * 0.78f, c.a);
                    if (!b->interactable) c = glm::vec4(glm::vec3(c) * 0.6f + 0.2f, c.a * 0.7f);
                }
                painter_.Rect(mn, mx, c, img->cornerRadius * unit, 0.0f, angle, pivotPx);
                if (const Button* b = go.GetComponent<Button>(); b && b->IsFocused()) {
                    // Keyboard / gamepad focus: a white outline just outside the face,
                    // edged in dark so it shows on light and dark faces alike (a
                    // chosen option is a filled face with a tick, never a ring).
                    const float gap = 5.0f * unit, ring = 4.0f * unit, edge = 2.0f * unit;
                    const glm::vec2 out(gap + ring);
                    painter_.Rect(mn - out - edge, mx + out + edge, glm::vec4(0.02f, 0.03f, 0.08f, 0.8f * groupAlpha),
                                  img->cornerRadius * unit + gap + ring + edge, ring + edge, angle, pivotPx);
                    painter_.Rect(mn - out, mx + out, glm::vec4(1.0f, 1.0f, 1.0f, groupAlpha),
                                  img->cornerRadius * unit + gap + ring, ring, angle, pivotPx);
                }
                if (!img->icon.empty()) {
                    glm::vec4 ic = img->iconColor;
                    ic.a *= groupAlpha;
                    // The icon turns with its widget, as the rectangle under it does.
                    painter_.SetTurn(angle, pivotPx);
                    DrawIcon(painter_, img->icon, mn, mx, ic);
                    painter_.SetTurn(0.0f, pivotPx);
                }
            } else if (auto* txt = dynamic_cast<Text*>(comp.get())) {
                if (txt->text.empty()) continue;
                glm::vec4 c = txt->color;
                c.a *= groupAlpha;
                // A panel scaling in (or out) shrinks its texts with it: the text is
                // laid out in its box at full size, then drawn scaled, so its words
                // never break differently while the scale moves.
                const glm::vec2 scale = ui::LossyScale(go);
                if (scale.x <= 1e-3f || scale.y <= 1e-3f) continue;
                TextLayoutRequest req;
                req.pixelSize = std::max(4, static_cast<int>(std::lround(txt->fontSize * unit)));
                req.box = (mx - mn) / scale;
                req.alignH = txt->align == TextAlign::Left ? TextAlignH::Left
                             : txt->align == TextAlign::Right ? TextAlignH::Right
                                                              : TextAlignH::Center;
                req.alignV = TextAlignV::Middle;
                TextLayoutResult lay = TextLayout::Lay(atlas_, txt->text, req);
                TextLayout::Scale(lay, scale);
                if (txt->outline) {
                    const float o = std::max(1.0f, req.pixelSize * scale.y / 14.0f);
                    const glm::vec4 oc(0.05f, 0.05f, 0.08f, c.a * 0.85f);
                    for (glm::vec2 d : {glm::vec2(-o, 0), glm::vec2(o, 0), glm::vec2(0, -o), glm::vec2(0, o)})
                        painter_.Text(lay, mn + d, oc);
                }
                painter_.Text(lay, mn, c);
                if (txt->bold)
                    painter_.Text(lay, mn + glm::vec2(std::max(1.0f, req.pixelSize * scale.x / 24.0f), 0.0f), c);
            }
        }
    }
    if (!kept) {  // a driver that refuses the picture: straight onto the window
        painter_.Flush(glm::ortho(0.0f, float(w), float(h), 0.0f, -1.0f, 1.0f));
        return long(w) * h;
    }
    const long drawn = painter_.FlushChanges(w, h, fresh || redrawAll);
    // Onto the window only where the picture holds anything (squares of 32 pixels):
    // the rest of it is see-through and would change nothing. Its colours are
    // already weighted by their cover (the blending above builds them so from a
    // see-through start), so they go on as they are; where it is opaque they are
    // copied (blending them would come to the same at several times the cost).
    const bool copied = opaque.x < opaque.z && opaque.y < opaque.w;
    std::vector<glm::ivec4> blended;
    auto keep = [&](const glm::ivec4& r) {
        if (r.x < r.z && r.y < r.w) blended.push_back(r);
    };
    for (const glm::ivec4& r : painter_.Covered(32)) {
        const glm::ivec4 o(std::max(r.x, opaque.x), std::max(r.y, opaque.y), std::min(r.z, opaque.z),
                           std::min(r.w, opaque.w));
        if (!copied || o.x >= o.z || o.y >= o.w) {
            keep(r);
            continue;
        }
        // The square's parts around the opaque box: above, below, left, right.
        keep({r.x, r.y, r.z, o.y});
        keep({r.x, o.w, r.z, r.w});
        keep({r.x, o.y, o.x, o.w});
        keep({o.z, o.y, r.z, o.w});
    }
    auto draw = [&](const std::vector<glm::ivec4>& rects) {
        device_.ClearPictureRects();
        for (const glm::ivec4& r : rects)
            device_.AddPictureRect({float(r.x) / float(w), 1.0f - float(r.w) / float(h)},
                                   {float(r.z) / float(w), 1.0f - float(r.y) / float(h)});
        if (device_.HasPictureRects()) device_.DrawPicture(picture_.color);
    };
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    if (copied) {
        glDisable(GL_BLEND);
        draw({opaque});
        glEnable(GL_BLEND);
    }
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    draw(blended);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return drawn;
}

void InterfacePass::DrawStats(int w, int h, const RenderStats& st) {
    char line[160];
    std::snprintf(line, sizeof line, "%.0f fps   frame %.2f ms   render %.2f ms   %d draws   %d tris",
                  st.fps, st.frameCpuMs, st.renderCpuMs, st.drawCalls, st.triangles);
    TextLayoutRequest req;
    req.pixelSize = std::max(12, h / 48);
    req.wrap = false;
    const TextLayoutResult lay = TextLayout::Lay(atlas_, line, req);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float pad = req.pixelSize * 0.4f;
    painter_.Rect(glm::vec2(4.0f), glm::vec2(4.0f + lay.extent.x + 2 * pad, 4.0f + lay.extent.y + 2 * pad),
                  glm::vec4(0, 0, 0, 0.55f), pad);
    painter_.Text(lay, glm::vec2(4.0f + pad), glm::vec4(0.6f, 1.0f, 0.6f, 1.0f));
    painter_.Flush(glm::ortho(0.0f, float(w), float(h), 0.0f, -1.0f, 1.0f));
}

}  // namespace hh
