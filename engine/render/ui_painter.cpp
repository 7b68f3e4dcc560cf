#include "engine/render/ui_painter.h"

#include "engine/render/gl_api.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_map>

#include "engine/render/gl_shader.h"
#include "engine/render/gl_texture.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/packed_color.h"

namespace hh {
namespace {

const char* kVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalf;
layout(location = 5) in vec3 aShape;
uniform mat4 uTransform;
out vec2 vUv; out vec4 vColor; out vec2 vLocal; flat out vec2 vHalf; flat out vec3 vShape;
void main() {
    gl_Position = uTransform * vec4(aPos, 1.0);
    vUv = aUv; vColor = aColor; vLocal = aLocal; vHalf = aHalf; vShape = aShape;
}
)";

// Three kinds of pixel, each in a program of its own, so a pixel does no work another
// kind needs (a software rasteriser pays for both sides of a branch). FLAT takes the
// colour as it is and nothing else, which lets a software rasteriser fill it by its
// fast path for plain rectangles: most of the interface's pixels are such, the insides
// of its boxes included. GLYPH reads coverage from the atlas; shapes take the signed
// distance to a rounded box, turned into coverage over about one pixel, so edges are
// smooth without multisampling. FLAT throws no pixel away (that would keep it off the
// fast path).
const char* kFs = R"(
in vec2 vUv; in vec4 vColor; in vec2 vLocal; flat in vec2 vHalf; flat in vec3 vShape;
uniform sampler2D uAtlas;
out vec4 oColor;
void main() {
#if defined(GLYPH)
    float a = vColor.a * texture(uAtlas, vUv).r;
    if (a <= 0.002) discard;
    oColor = vec4(vColor.rgb, a);
#else
    float a = vColor.a;
    if (vHalf.x > 0.0) {
        float r = min(vShape.x, min(vHalf.x, vHalf.y));
        vec2 q = abs(vLocal) - vHalf + vec2(r);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        float w = max(fwidth(d), 1e-4);
        float cov = clamp(0.5 - d / w, 0.0, 1.0);
        if (vShape.y > 0.0) cov *= clamp(0.5 + (d + vShape.y) / w, 0.0, 1.0);
        a *= cov;
    }
    if (a <= 0.002) discard;
    oColor = vec4(vColor.rgb, a);
#endif
}
)";

const char* kFlatFs = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// The whole pixels a box of shapes can touch, with one to spare on each side (min x,
// min y, max x, max y; the max sides exclusive).
glm::ivec4 PixelsOf(const glm::vec4& box) {
    return glm::ivec4(int(std::floor(box.x)) - 1, int(std::floor(box.y)) - 1, int(std::ceil(box.z)) + 1,
                      int(std::ceil(box.w)) + 1);
}

std::string Source(const char* body, const char* define) {
    return std::string("#version 330 core\n") + (define ? std::string("#define ") + define + "\n" : "") + body;
}

}  // namespace

UiPainter::UiPainter(GlyphAtlas& atlas) : atlas_(atlas) {
    shaders_[kFlat] = new GlShader(kVs, kFlatFs, "interface boxes");
    shaders_[kShape] = new GlShader(kVs, Source(kFs, nullptr).c_str(), "interface shapes");
    shaders_[kGlyph] = new GlShader(kVs, Source(kFs, "GLYPH").c_str(), "interface text");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, local)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, half)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, shape)));
    glBindVertexArray(0);

    atlasTex_ = NewClampedTexture(GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_.Size(), atlas_.Size(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas_.Pixels().data());
    int y0 = 0, y1 = 0;
    atlas_.TakeDirtyRows(y0, y1);
}

void UiPainter::FinishPrograms() {
    for (GlShader* s : shaders_) s->Finish();
}

UiPainter::~UiPainter() {
    glDeleteTextures(1, &atlasTex_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    for (GlShader* s : shaders_) delete s;
}

void UiPainter::StartRun(Kind kind) {
    if (runs_.empty() || runs_.back().kind != kind) runs_.push_back(Run{kind, indices_.size()});
}

void UiPainter::Push(const Vertex (&v)[4], Kind kind) {
    StartRun(kind);
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), v, v + 4);
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    AddPrim(kind, base, 4);
}

void UiPainter::AddPrim(Kind kind, uint32_t firstVertex, uint32_t count) {
    const glm::vec3& p0 = vertices_[firstVertex].pos;
    glm::vec4 box(p0.x, p0.y, p0.x, p0.y);
    for (uint32_t i = firstVertex + 1; i < firstVertex + count; ++i) {
        const glm::vec3& p = vertices_[i].pos;
        box = glm::vec4(std::min(box.x, p.x), std::min(box.y, p.y), std::max(box.z, p.x), std::max(box.w, p.y));
    }
    prims_.push_back(Prim{kind, firstVertex, count, box});
}

void UiPainter::Group(const void* key) { groups_.push_back(GroupMark{key, prims_.size()}); }

void UiPainter::SetTurn(float angle, glm::vec2 pivot) {
    turned_ = angle != 0.0f;
    turnCos_ = std::cos(angle);
    turnSin_ = std::sin(angle);
    turnPivot_ = pivot;
}

glm::vec2 UiPainter::Turned(glm::vec2 p) const {
    if (!turned_) return p;
    const glm::vec2 d = p - turnPivot_;
    return turnPivot_ + glm::vec2(d.x * turnCos_ - d.y * turnSin_, d.x * turnSin_ + d.y * turnCos_);
}

void UiPainter::Piece(glm::vec2 min, glm::vec2 max, uint32_t color, Kind kind, glm::vec2 centre, glm::vec2 half,
                      float radius) {
    if (max.x <= min.x || max.y <= min.y) return;
    const glm::vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    const glm::vec3 shape(radius, 0.0f, 0.0f);
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = Vertex{glm::vec3(corners[i], 0.0f), {}, color, {}, {}, {}};
        if (kind == kShape) {
            v[i].local = corners[i] - centre;
            v[i].half = half;
            v[i].shape = shape;
        }
    }
    Push(v, kind);
}

void UiPainter::FlatQuad(glm::vec2 min, glm::vec2 max, uint32_t color) {
    Piece(min, max, color, kFlat, {}, {}, 0.0f);
}

void UiPainter::EdgeQuad(glm::vec2 min, glm::vec2 max, uint32_t color, glm::vec2 centre, glm::vec2 half,
                         float radius) {
    Piece(min, max, color, kShape, centre, half, radius);
}

void UiPainter::Rect(const glm::vec2& min, const glm::vec2& max, const glm::vec4& color, float radius,
                     float stroke, float angle, glm::vec2 pivot) {
    if (color.a <= 0.0f || max.x <= min.x || max.y <= min.y) return;
    const uint32_t c = PackColor(color);
    const bool upright = angle == 0.0f && !turned_;
    if (radius <= 0.0f && stroke <= 0.0f && upright) {  // a straight box: no edge to work out
        FlatQuad(min, max, c);
        return;
    }
    const glm::vec2 half = (max - min) * 0.5f;
    const glm::vec2 centre = min + half;
    // An upright filled box: only its corners and a pixel-wide band along its sides
    // (plus a pixel outside, where the smoothed edge fades out) need the distance to
    // the edge; everything a pixel or more inside is fully covered, so flat. The pieces
    // meet on whole pixels, so whichever way the rasteriser fills a piece no pixel falls
    // between two or under both (the cuts move inwards, into the pieces that work out
    // the edge, where they cost nothing but a little more of that work).
    const float r = std::min(radius, std::min(half.x, half.y));
    const float e = std::max(r, 1.0f);  // the corners' size, and at least the band
    const float x1 = std::ceil(min.x + e), x2 = std::floor(max.x - e);  // the corners' inner sides
    const float y1 = std::ceil(min.y + e), y2 = std::floor(max.y - e);
    const float bx1 = std::ceil(min.x + 1.0f), bx2 = std::floor(max.x - 1.0f);  // the bands' inner sides
    const float by1 = std::ceil(min.y + 1.0f), by2 = std::floor(max.y - 1.0f);
    if (stroke <= 0.0f && upright && x1 < x2 && y1 < y2) {
        const glm::vec2 o(1.0f);  // the margin outside
        // Corners.
        EdgeQuad(min - o, {x1, y1}, c, centre, half, radius);
        EdgeQuad({x2, min.y - 1.0f}, {max.x + 1.0f, y1}, c, centre, half, radius);
        EdgeQuad({min.x - 1.0f, y2}, {x1, max.y + 1.0f}, c, centre, half, radius);
        EdgeQuad({x2, y2}, max + o, c, centre, half, radius);
        // Bands along the sides between the corners.
        EdgeQuad({x1, min.y - 1.0f}, {x2, by1}, c, centre, half, radius);
        EdgeQuad({x1, by2}, {x2, max.y + 1.0f}, c, centre, half, radius);
        EdgeQuad({min.x - 1.0f, y1}, {bx1, y2}, c, centre, half, radius);
        EdgeQuad({bx2, y1}, {max.x + 1.0f, y2}, c, centre, half, radius);
        // The inside: a middle column from band to band, and the two columns beside
        // it between the corners.
        FlatQuad({x1, by1}, {x2, by2}, c);
        FlatQuad({bx1, y1}, {x1, y2}, c);
        FlatQuad({x2, y1}, {bx2, y2}, c);
        return;
    }
    // One pixel of margin so the smoothed edge is not cut off by the quad.
    const glm::vec2 h = half + glm::vec2(1.0f);
    const glm::vec2 locals[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    const float cs = std::cos(angle), sn = std::sin(angle);
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        glm::vec2 p = centre + locals[i];
        if (angle != 0.0f) {
            const glm::vec2 d = p - pivot;
            p = pivot + glm::vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
        }
        v[i] = Vertex{glm::vec3(Turned(p), 0.0f), glm::vec2(0.0f), c, locals[i], half, glm::vec3(radius, stroke, 0.0f)};
    }
    Push(v, kShape);
}

void UiPainter::Triangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec4& color) {
    if (color.a <= 0.0f) return;
    const uint32_t col = PackColor(color);
    StartRun(kFlat);
    const auto base = static_cast<uint32_t>(vertices_.size());
    for (const glm::vec2& p : {a, b, c})
        vertices_.push_back(Vertex{glm::vec3(Turned(p), 0.0f), glm::vec2(0.0f), col, glm::vec2(0.0f), glm::vec2(0.0f),
                                   glm::vec3(0.0f)});
    for (uint32_t i : {0u, 1u, 2u}) indices_.push_back(base + i);
    AddPrim(kFlat, base, 3);
}

void UiPainter::Line(const glm::vec2& a, const glm::vec2& b, float width, const glm::vec4& color) {
    const glm::vec2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len <= 0.0f) return;
    const glm::vec2 mid = (a + b) * 0.5f;
    const glm::vec2 half(len * 0.5f + width * 0.5f, width * 0.5f);
    Rect(mid - half, mid + half, color, 0.0f, 0.0f, std::atan2(d.y, d.x), mid);
}

void UiPainter::Text(const TextLayoutResult& text, const glm::vec2& origin, const glm::vec4& color) {
    if (color.a <= 0.0f) return;
    const uint32_t c = PackColor(color);
    const float inv = 1.0f / static_cast<float>(atlas_.Size());
    for (const PlacedGlyph& g : text.glyphs) {
        const glm::vec2 p0 = origin + g.topLeft, p1 = p0 + g.size;
        const glm::vec2 t0 = glm::vec2(g.atlasRect.x, g.atlasRect.y) * inv;
        const glm::vec2 t1 = glm::vec2(g.atlasRect.x + g.atlasRect.z, g.atlasRect.y + g.atlasRect.w) * inv;
        const glm::vec3 glyphShape(0.0f, 0.0f, 1.0f);
        Vertex v[4] = {
            {glm::vec3(p0.x, p0.y, 0), {t0.x, t0.y}, c, {}, {}, glyphShape},
            {glm::vec3(p1.x, p0.y, 0), {t1.x, t0.y}, c, {}, {}, glyphShape},
            {glm::vec3(p1.x, p1.y, 0), {t1.x, t1.y}, c, {}, {}, glyphShape},
            {glm::vec3(p0.x, p1.y, 0), {t0.x, t1.y}, c, {}, {}, glyphShape},
        };
        Push(v, kGlyph);
    }
}

void UiPainter::Quad3(const glm::vec3 corners[4], const glm::vec4& color, const glm::vec2& halfSize, float radius) {
    if (color.a <= 0.0f) return;
    const uint32_t c = PackColor(color);
    const glm::vec2 locals[4] = {{-halfSize.x, -halfSize.y}, {halfSize.x, -halfSize.y}, {halfSize.x, halfSize.y},
                                 {-halfSize.x, halfSize.y}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = Vertex{corners[i], glm::vec2(0.0f), c, locals[i], halfSize, glm::vec3(radius, 0.0f, 0.0f)};
    Push(v, kShape);
}

void UiPainter::Glyph3(const glm::vec3 corners[4], const glm::ivec4& r, const glm::vec4& color) {
    const uint32_t c = PackColor(color);
    const float inv = 1.0f / static_cast<float>(atlas_.Size());
    const glm::vec2 t0 = glm::vec2(r.x, r.y) * inv, t1 = glm::vec2(r.x + r.z, r.y + r.w) * inv;
    const glm::vec2 uvs[4] = {{t0.x, t0.y}, {t1.x, t0.y}, {t1.x, t1.y}, {t0.x, t1.y}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = Vertex{corners[i], uvs[i], c, {}, {}, glm::vec3(0.0f, 0.0f, 1.0f)};
    Push(v, kGlyph);
}

void UiPainter::UploadAtlas() {
    glBindTexture(GL_TEXTURE_2D, atlasTex_);
    int y0 = 0, y1 = 0;
    if (atlas_.TakeDirtyRows(y0, y1)) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, atlas_.Size(), y1 - y0, GL_RED, GL_UNSIGNED_BYTE,
                        atlas_.Pixels().data() + static_cast<size_t>(y0) * atlas_.Size());
    }
}

void UiPainter::Upload(const std::vector<uint32_t>& indices) {
    glActiveTexture(GL_TEXTURE0);
    UploadAtlas();
    glBindVertexArray(vao_);
    // Fresh storage on every flush (the driver hands back the old one once the draws
    // that read it are done): writing into a buffer that draws of this frame still
    // read would make a software rasteriser finish the whole picture first.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t vbytes = vertices_.size() * sizeof(Vertex);
    if (vbytes > vboCapacity_) vboCapacity_ = vbytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices_.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const size_t ibytes = indices.size() * sizeof(uint32_t);
    if (ibytes > iboCapacity_) iboCapacity_ = ibytes * 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices.data());
}

void UiPainter::DrawRange(Kind kind, size_t first, size_t count, const glm::mat4& transform) {
    GlShader& sh = *shaders_[kind];
    sh.Use();
    sh.Set("uTransform", transform);
    sh.Set("uAtlas", 0);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(first * sizeof(uint32_t)));
    ++drawCalls_;
}

void UiPainter::ClearBatch() {
    vertices_.clear();
    indices_.clear();
    runs_.clear();
    prims_.clear();
    groups_.clear();
}

void UiPainter::DrawBatch(const glm::mat4& transform) {
    if (indices_.empty()) return;
    Upload(indices_);
    // In order, one draw per run of one kind.
    for (size_t r = 0; r < runs_.size(); ++r) {
        const size_t end = r + 1 < runs_.size() ? runs_[r + 1].firstIndex : indices_.size();
        DrawRange(runs_[r].kind, runs_[r].firstIndex, end - runs_[r].firstIndex, transform);
    }
    glBindVertexArray(0);
}

void UiPainter::Flush(const glm::mat4& transform) {
    DrawBatch(transform);
    ClearBatch();
}

bool UiPainter::Damage(std::vector<glm::ivec4>& rects) const {
    const Kept& k = kept_;
    auto endOf = [](const std::vector<GroupMark>& gs, const std::vector<Prim>& ps, size_t g) {
        return g + 1 < gs.size() ? gs[g + 1].firstPrim : ps.size();
    };
    // A group's pixels.
    auto add = [&](const std::vector<GroupMark>& gs, const std::vector<Prim>& ps, size_t g) {
        const size_t end = endOf(gs, ps, g);
        if (gs[g].firstPrim >= end) return;
        glm::vec4 b = ps[gs[g].firstPrim].box;
        for (size_t p = gs[g].firstPrim + 1; p < end; ++p)
            b = glm::vec4(glm::min(glm::vec2(b), glm::vec2(ps[p].box)), glm::max(glm::vec2(b.z, b.w), glm::vec2(ps[p].box.z, ps[p].box.w)));
        rects.push_back(PixelsOf(b));
    };
    std::unordered_map<const void*, size_t> kept;
    kept.reserve(k.groups.size());
    for (size_t g = 0; g < k.groups.size(); ++g)
        if (!kept.emplace(k.groups[g].key, g).second) return false;  // one key twice: no telling which is which
    std::vector<char> matched(k.groups.size(), 0);
    size_t lastKept = 0;
    bool anyKept = false;
    for (size_t g = 0; g < groups_.size(); ++g) {
        const auto it = kept.find(groups_[g].key);
        if (it == kept.end()) {
            add(groups_, prims_, g);
            continue;
        }
        const size_t o = it->second;
        // Groups that stay must stay in their order: where two of them overlap, the
        // one drawn later is on top.
        if (matched[o] || (anyKept && o < lastKept)) return false;
        matched[o] = 1;
        lastKept = o;
        anyKept = true;
        const size_t p0 = groups_[g].firstPrim, p1 = endOf(groups_, prims_, g);
        const size_t q0 = k.groups[o].firstPrim, q1 = endOf(k.groups, k.prims, o);
        bool same = p1 - p0 == q1 - q0;
        for (size_t i = 0; same && i < p1 - p0; ++i)
            same = prims_[p0 + i].kind == k.prims[q0 + i].kind && prims_[p0 + i].vertexCount == k.prims[q0 + i].vertexCount;
        if (same && p1 > p0) {
            const size_t v0 = prims_[p0].firstVertex, v1 = prims_[p1 - 1].firstVertex + prims_[p1 - 1].vertexCount;
            const size_t w0 = k.prims[q0].firstVertex;
            same = std::memcmp(&vertices_[v0], &k.vertices[w0], (v1 - v0) * sizeof(Vertex)) == 0;
        }
        if (!same) {
            add(k.groups, k.prims, o);
            add(groups_, prims_, g);
        }
    }
    for (size_t o = 0; o < k.groups.size(); ++o)
        if (!matched[o]) add(k.groups, k.prims, o);
    return true;
}

long UiPainter::FlushChanges(int w, int h, bool redrawAll) {
    // Shapes drawn before the first group make a group of their own.
    if (!prims_.empty() && (groups_.empty() || groups_.front().firstPrim > 0))
        groups_.insert(groups_.begin(), GroupMark{nullptr, 0});
    std::vector<glm::ivec4> rects;
    bool all = redrawAll || !kept_.valid || kept_.w != w || kept_.h != h ||
               kept_.atlasGeneration != atlas_.Generation() || !Damage(rects);
    if (!all) {
        // Clipped to the target; overlapping rectangles joined, so no pixel is drawn twice.
        std::vector<glm::ivec4> joined;
        for (glm::ivec4 r : rects) {
            r = glm::ivec4(std::max(r.x, 0), std::max(r.y, 0), std::min(r.z, w), std::min(r.w, h));
            if (r.x >= r.z || r.y >= r.w) continue;
            for (bool grew = true; grew;) {
                grew = false;
                for (size_t i = 0; i < joined.size(); ++i) {
                    const glm::ivec4& o = joined[i];
                    if (r.x < o.z && o.x < r.z && r.y < o.w && o.y < r.w) {
                        r = glm::ivec4(std::min(r.x, o.x), std::min(r.y, o.y), std::max(r.z, o.z), std::max(r.w, o.w));
                        joined.erase(joined.begin() + static_cast<std::ptrdiff_t>(i));
                        grew = true;
                        break;
                    }
                }
            }
            joined.push_back(r);
        }
        rects.swap(joined);
        long area = 0;
        for (const glm::ivec4& r : rects) area += long(r.z - r.x) * (r.w - r.y);
        // Past about half the picture, one pass over all of it is cheaper than many.
        all = area * 2 > long(w) * h;
    }
    const glm::mat4 transform = glm::ortho(0.0f, float(w), float(h), 0.0f, -1.0f, 1.0f);
    long drawn = 0;
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    if (all) {
        glClear(GL_COLOR_BUFFER_BIT);
        drawn = long(w) * h;
        DrawBatch(transform);
    } else if (!rects.empty()) {
        // For each rectangle, every shape that reaches into it, in order, in runs of
        // one kind.
        struct Span {
            size_t rect;
            Kind kind;
            size_t first, count;
        };
        std::vector<uint32_t> indices;
        std::vector<Span> spans;
        for (size_t r = 0; r < rects.size(); ++r) {
            const glm::vec4 rc(rects[r]);
            for (const Prim& p : prims_) {
                if (p.box.x >= rc.z || p.box.z <= rc.x || p.box.y >= rc.w || p.box.w <= rc.y) continue;
                if (spans.empty() || spans.back().rect != r || spans.back().kind != p.kind)
                    spans.push_back(Span{r, p.kind, indices.size(), 0});
                const uint32_t b = p.firstVertex;
                if (p.vertexCount == 4)
                    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
                else
                    indices.insert(indices.end(), {b, b + 1, b + 2});
                spans.back().count = indices.size() - spans.back().first;
            }
            drawn += long(rects[r].z - rects[r].x) * (rects[r].w - rects[r].y);
        }
        if (!indices.empty()) Upload(indices);
        glEnable(GL_SCISSOR_TEST);
        size_t s = 0;
        for (size_t r = 0; r < rects.size(); ++r) {
            const glm::ivec4& rc = rects[r];
            glScissor(rc.x, h - rc.w, rc.z - rc.x, rc.w - rc.y);  // GL counts rows from the bottom
            glClear(GL_COLOR_BUFFER_BIT);
            for (; s < spans.size() && spans[s].rect == r; ++s) DrawRange(spans[s].kind, spans[s].first, spans[s].count, transform);
        }
        glDisable(GL_SCISSOR_TEST);
    }
    glBindVertexArray(0);
    kept_.vertices.swap(vertices_);
    kept_.prims.swap(prims_);
    kept_.groups.swap(groups_);
    kept_.w = w;
    kept_.h = h;
    kept_.atlasGeneration = atlas_.Generation();
    kept_.valid = true;
    ClearBatch();
    return drawn;
}

std::vector<glm::ivec4> UiPainter::Covered(int tile) const {
    std::vector<glm::ivec4> rects;
    if (!kept_.valid || tile <= 0) return rects;
    const int cols = (kept_.w + tile - 1) / tile, rows = (kept_.h + tile - 1) / tile;
    std::vector<char> used(static_cast<size_t>(cols) * rows, 0);
    for (const Prim& p : kept_.prims) {
        const glm::ivec4 px = PixelsOf(p.box);  // as the damage is worked out
        const int x0 = std::max(0, px.x / tile), y0 = std::max(0, px.y / tile);
        const int x1 = std::min(cols - 1, px.z / tile), y1 = std::min(rows - 1, px.w / tile);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) used[static_cast<size_t>(y) * cols + x] = 1;
    }
    // Runs of used squares along each row; a run just like one in the row above
    // lengthens that rectangle downwards.
    std::vector<size_t> above;  // rectangles ending on the row above
    for (int y = 0; y < rows; ++y) {
        std::vector<size_t> here;
        for (int x = 0; x < cols;) {
            if (!used[static_cast<size_t>(y) * cols + x]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < cols && used[static_cast<size_t>(y) * cols + end]) ++end;
            const glm::ivec2 span(x * tile, std::min(end * tile, kept_.w));
            const int bottom = std::min((y + 1) * tile, kept_.h);
            bool grown = false;
            for (size_t r : above)
                if (rects[r].x == span.x && rects[r].z == span.y) {
                    rects[r].w = bottom;
                    here.push_back(r);
                    grown = true;
                    break;
                }
            if (!grown) {
                here.push_back(rects.size());
                rects.emplace_back(span.x, y * tile, span.y, bottom);
            }
            x = end;
        }
        above.swap(here);
    }
    return rects;
}

}  // namespace hh
