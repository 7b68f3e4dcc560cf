/*
 * Turns UTF-8 text into glyph rectangles placed in a box. Lay runs LayOnce, which decodes the
 * text, has Wrap cut it into lines, then aligns each line and places its glyphs by the atlas's
 * metrics. Fetching a glyph can clear the atlas and make earlier rectangles stale, so LayOnce
 * compares the atlas generation before and after placing, and reports -1 lines to make Lay try
 * again. Scale works on a finished layout without wrapping it anew.
 */
#include "engine/render/text_layout.h"

#include <cmath>

#include "engine/render/glyph_atlas.h"

namespace hh {
namespace {

// Ideographs, kana, Hangul and full-width forms: a line may break before or after each of them.
bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

// Splits `text` into lines no wider than `maxWidth` (0: unlimited). Latin words stay
// whole unless a single word is wider than the line.
std::vector<std::u32string> Wrap(GlyphAtlas& atlas, const std::u32string& text, int px, float maxWidth) {
    std::vector<std::u32string> lines;
    std::u32string line;
    float lineW = 0.0f;
    size_t lastBreak = std::u32string::npos;  // index in `line` after which we may break
    for (char32_t c : text) {
        if (c == U'\r') continue;
        if (c == U'\n') {
            lines.push_back(line);
            line.clear();
            lineW = 0.0f;
            lastBreak = std::u32string::npos;
            continue;
        }
        const float adv = atlas.Get(c, px).advance;
        // A blank never starts a new line; it may hang past the edge, and is trimmed if the line
        // breaks there.
        if (maxWidth > 0.0f && lineW + adv > maxWidth && !line.empty() && c != U' ') {
            if (!IsWide(c) && lastBreak != std::u32string::npos) {
                // Carries the unfinished word over. With advances of 10 and a width of 40, "ab cd"
                // overflows at d: the break index is 3, so "ab" is stored and "c" starts the next
                // line.
                std::u32string rest = line.substr(lastBreak);
                line.resize(lastBreak);
                while (!line.empty() && line.back() == U' ') line.pop_back();
                lines.push_back(line);
                line = rest;
                lineW = atlas.Measure(line, px);
            } else {
                // Either a wide character, which may start a line anywhere, or a word wider than
                // the line, which is cut here.
                lines.push_back(line);
                line.clear();
                lineW = 0.0f;
            }
            lastBreak = std::u32string::npos;
        }
        // This catches blanks after an explicit line break; those at the start of the text are
        // kept.
        if (c == U' ' && line.empty() && !lines.empty() && maxWidth > 0.0f) continue;  // no leading blank
        line.push_back(c);
        lineW += adv;
        if (c == U' ' || IsWide(c)) lastBreak = line.size();
    }
    // Added even when empty, so empty text still has one line and its height.
    lines.push_back(line);
    return lines;
}

TextLayoutResult LayOnce(GlyphAtlas& atlas, const std::string& utf8, const TextLayoutRequest& req) {
    TextLayoutResult out;
    const int px = req.pixelSize;
    const std::u32string text = GlyphAtlas::DecodeUtf8(utf8);
    const float maxWidth = req.wrap ? req.box.x : 0.0f;
    const std::vector<std::u32string> lines = Wrap(atlas, text, px, maxWidth);
    const float lineH = std::round(atlas.LineHeight(px) * req.lineSpacing);
    const float ascender = std::round(atlas.Ascender(px));
    out.lines = static_cast<int>(lines.size());
    out.extent.y = lineH * static_cast<float>(lines.size());
    float y0 = 0.0f;
    // Text taller than the box gets a negative offset and sticks out evenly at both ends.
    if (req.alignV == TextAlignV::Middle) y0 = std::round((req.box.y - out.extent.y) * 0.5f);
    if (req.alignV == TextAlignV::Bottom) y0 = req.box.y - out.extent.y;

    // Read after Wrap, because only rectangles recorded in the loop below can go stale.
    const uint64_t generation = atlas.Generation();
    for (size_t li = 0; li < lines.size(); ++li) {
        const float w = atlas.Measure(lines[li], px);
        out.extent.x = std::max(out.extent.x, w);
        float x = 0.0f;
        if (req.alignH == TextAlignH::Center) x = std::round((req.box.x - w) * 0.5f);
        if (req.alignH == TextAlignH::Right) x = req.box.x - w;
        const float baseline = y0 + lineH * static_cast<float>(li) + ascender;
        for (char32_t c : lines[li]) {
            const Glyph& g = atlas.Get(c, px);
            // Glyphs without a bitmap, such as blanks, only move the pen.
            if (g.w > 0 && g.h > 0) {
                // Only the drawn position is rounded, while the pen keeps its fraction so errors
                // do not add up: with advances of 10.4 the third glyph lands at 21, not 20.
                out.glyphs.push_back(PlacedGlyph{{std::round(x) + float(g.left), baseline - float(g.top)},
                                                 {float(g.w), float(g.h)},
                                                 {g.x, g.y, g.w, g.h}});
            }
            x += g.advance;
        }
    }
    if (atlas.Generation() != generation) out.lines = -1;
    return out;
}

}  // namespace

TextLayoutResult TextLayout::Lay(GlyphAtlas& atlas, const std::string& utf8, const TextLayoutRequest& req) {
    TextLayoutResult out = LayOnce(atlas, utf8, req);
    // The atlas was cleared while this text was laid out, so earlier rectangles are
    // stale; the second pass starts from a fresh atlas and fits.
    if (out.lines < 0) out = LayOnce(atlas, utf8, req);
    // The -1 is only a signal between LayOnce and Lay; callers get 0.
    if (out.lines < 0) out.lines = 0;
    return out;
}

// Atlas rectangles stay as they are, so the same bitmaps are stretched to the new size.
void TextLayout::Scale(TextLayoutResult& text, const glm::vec2& scale) {
    if (scale == glm::vec2(1.0f)) return;
    for (PlacedGlyph& g : text.glyphs) {
        g.topLeft *= scale;
        g.size *= scale;
    }
    text.extent *= scale;
}

}  // namespace hh
