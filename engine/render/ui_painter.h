#pragma once
// Batches flat shapes and text into one vertex stream and draws it in order: rounded
// rectangles and rings (coverage computed per pixel, so edges stay smooth at any size),
// triangles, and glyphs from the atlas. Used for the canvas, the 3D labels and the
// frame-time overlay. Needs a current GL context.
//
// The canvas is drawn into a picture of its own that is kept from frame to frame
// (FlushChanges): shapes are grouped by the widget that drew them, and only where a
// group differs from the last frame's are pixels drawn again. A moving HUD (the clock,
// the speed, the map) then costs its own few pixels, not the whole interface's.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/text_layout.h"

namespace hh {

class GlyphAtlas;
class GlShader;

class UiPainter {
public:
    explicit UiPainter(GlyphAtlas& atlas);
    // Waits for its programs to build; throws std::runtime_error when one does not.
    void FinishPrograms();
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // ---- 2D, in pixels with the origin at the top left and y down ------------------
    // A rectangle, optionally with rounded corners and as an outline of `stroke`
    // pixels; turned by `angle` radians about `pivot` (pixels).
    void Rect(const glm::vec2& min, const glm::vec2& max, const glm::vec4& color, float radius = 0.0f,
              float stroke = 0.0f, float angle = 0.0f, glm::vec2 pivot = glm::vec2(0.0f));
    void Circle(const glm::vec2& centre, float r, const glm::vec4& color, float stroke = 0.0f) {
        Rect(centre - glm::vec2(r), centre + glm::vec2(r), color, r, stroke);
    }
    void Triangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec4& color);
    // A straight stroke of `width` pixels with square ends.
    void Line(const glm::vec2& a, const glm::vec2& b, float width, const glm::vec4& color);
    // Turns every rectangle, circle, line and triangle drawn from now on by `angle`
    // radians about `pivot`, on top of its own angle (an icon turning with its widget);
    // an angle of 0 turns nothing again.
    void SetTurn(float angle, glm::vec2 pivot);
    // Laid-out text with its box's top left at `origin`.
    void Text(const TextLayoutResult& text, const glm::vec2& origin, const glm::vec4& color);

    // ---- 3D: a glyph or plate quad given by its four corners (tl, tr, br, bl) ------
    void Quad3(const glm::vec3 corners[4], const glm::vec4& color, const glm::vec2& halfSize, float radius);
    void Glyph3(const glm::vec3 corners[4], const glm::ivec4& atlasRect, const glm::vec4& color);

    // Draws everything batched since the last flush with `transform` (pixels or world
    // to clip space), then empties the batch.
    void Flush(const glm::mat4& transform);

    // ---- the kept picture (2D only) ----------------------------------------------
    // Starts a group: everything drawn until the next group is one widget's, known from
    // frame to frame by `key` (any address that stays the widget's while it lives).
    void Group(const void* key);
    // Draws the batch (pixels, y down) into the bound target of `w` x `h` pixels, which
    // holds what the last call drew there: only the rectangles where a group appeared,
    // went, or changed since are cleared (to see-through) and drawn again, with every
    // shape that reaches into them, in order. Everything is drawn afresh when
    // `redrawAll` (a new target), after the size or the glyph atlas changed, when
    // groups changed their order or a key came twice, and when that would be more than
    // half the picture anyway. Empties the batch; returns the pixels drawn again.
    long FlushChanges(int w, int h, bool redrawAll);
    // Where the last FlushChanges's picture holds anything: squares of `tile` pixels
    // that a shape reaches into, joined into rectangles (pixels, y down, min x, min y,
    // max x, max y) that do not overlap. Everywhere else the picture is see-through.
    std::vector<glm::ivec4> Covered(int tile) const;
    size_t DrawCalls() const { return drawCalls_; }
    void ResetCounters() { drawCalls_ = 0; }

private:
    struct Vertex {
        glm::vec3 pos;
        glm::vec2 uv;
        uint32_t color;
        glm::vec2 local;  // pixels from the shape's centre
        glm::vec2 half;   // half size, pixels
        glm::vec3 shape;  // corner radius, stroke, mode (0 shape, 1 glyph)
    };
    // kFlat: one colour as it is (straight boxes, triangles, the insides of rounded
    // boxes); kShape: coverage from the distance to a rounded box's edge; kGlyph:
    // coverage from the atlas.
    enum Kind { kFlat, kShape, kGlyph, kKinds };
    struct Run {
        Kind kind;
        size_t firstIndex;
    };
    // One quad or triangle as batched, with the pixels it can touch.
    struct Prim {
        Kind kind;
        uint32_t firstVertex, vertexCount;
        glm::vec4 box;  // min x, min y, max x, max y
    };
    struct GroupMark {
        const void* key;
        size_t firstPrim;
    };
    // What a FlushChanges drew, kept to compare the next batch with.
    struct Kept {
        std::vector<Vertex> vertices;
        std::vector<Prim> prims;
        std::vector<GroupMark> groups;
        int w = 0, h = 0;
        uint64_t atlasGeneration = 0;
        bool valid = false;
    };
    void StartRun(Kind kind);
    void Push(const Vertex (&v)[4], Kind kind);
    void AddPrim(Kind kind, uint32_t firstVertex, uint32_t count);
    // The rectangles (pixels, whole, y down) to draw again for the batch against what
    // was kept; false when the groups cannot be matched up and all must be drawn.
    bool Damage(std::vector<glm::ivec4>& rects) const;
    void Upload(const std::vector<uint32_t>& indices);
    void DrawRange(Kind kind, size_t first, size_t count, const glm::mat4& transform);
    void DrawBatch(const glm::mat4& transform);  // the whole batch, in order
    void ClearBatch();
    // A flat quad from `min` to `max`, or one of a rounded box's edge pieces (local
    // coordinates taken from the box's `centre`, `half` size and `radius`).
    void FlatQuad(glm::vec2 min, glm::vec2 max, uint32_t color);
    void EdgeQuad(glm::vec2 min, glm::vec2 max, uint32_t color, glm::vec2 centre, glm::vec2 half, float radius);
    void Piece(glm::vec2 min, glm::vec2 max, uint32_t color, Kind kind, glm::vec2 centre, glm::vec2 half,
               float radius);  // either of the two
    glm::vec2 Turned(glm::vec2 p) const;
    void UploadAtlas();

    GlyphAtlas& atlas_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Run> runs_;
    std::vector<Prim> prims_;
    std::vector<GroupMark> groups_;
    Kept kept_;
    GlShader* shaders_[kKinds] = {};
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, atlasTex_ = 0;
    size_t vboCapacity_ = 0, iboCapacity_ = 0;
    size_t drawCalls_ = 0;
    bool turned_ = false;
    float turnCos_ = 1.0f, turnSin_ = 0.0f;
    glm::vec2 turnPivot_{0.0f};
};

}  // namespace hh
