#pragma once
// Lays a text out in lines of glyphs: explicit line breaks, word wrap at a width
// (Chinese text wraps between any two characters), and horizontal / vertical
// alignment inside a box. Positions are pixels, y growing downwards from the box top.

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace hh {

class GlyphAtlas;

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct PlacedGlyph {
    glm::vec2 topLeft;  // of the glyph's bitmap, in the box
    glm::vec2 size;
    glm::ivec4 atlasRect;  // x, y, w, h in the atlas
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    glm::vec2 extent{0.0f};  // width of the widest line, height of all lines
    int lines = 0;
};

struct TextLayoutRequest {
    int pixelSize = 24;
    glm::vec2 box{0.0f};     // 0 width: no wrapping
    bool wrap = true;
    float lineSpacing = 1.0f;  // times the font's line height
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
};

class TextLayout {
public:
    static TextLayoutResult Lay(GlyphAtlas& atlas, const std::string& utf8, const TextLayoutRequest& req);
    // Shrinks (or grows) a laid-out text by `scale` about its box's top-left corner;
    // its lines stay as they were laid out.
    static void Scale(TextLayoutResult& text, const glm::vec2& scale);
};

}  // namespace hh
