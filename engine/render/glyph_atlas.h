#pragma once
// Glyphs rendered by FreeType on demand into one square 8-bit coverage atlas. The
// atlas lives in memory; a GL back end uploads the rows that changed (TakeDirtyRows).
// When the atlas is full it is cleared and refilled from the glyphs asked for next;
// Generation() changes then, so callers holding glyph rectangles ask again.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/font_locator.h"

namespace hh {

struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // rectangle in the atlas, pixels
    int left = 0;                    // pen to bitmap's left edge, pixels
    int top = 0;                     // baseline to bitmap's top edge, pixels (up)
    float advance = 0.0f;            // pen advance, pixels
};

class GlyphAtlas {
public:
    // Throws FontError when FreeType cannot open the face.
    explicit GlyphAtlas(const FontFile& font, int atlasSize = 1024);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph of `codepoint` at `pixelSize` (clamped to 4..256). A character the
    // font lacks gives the font's missing-glyph box.
    const Glyph& Get(char32_t codepoint, int pixelSize);
    bool HasGlyph(char32_t codepoint) const;
    float LineHeight(int pixelSize);
    float Ascender(int pixelSize);
    // Pen advance of a string of one line, pixels.
    float Measure(std::u32string_view line, int pixelSize);

    int Size() const { return size_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    uint64_t Generation() const { return generation_; }
    // Rows [y0, y1) changed since the last call; false when nothing changed.
    bool TakeDirtyRows(int& y0, int& y1);
    const FontFile& Font() const { return font_; }
    size_t CachedGlyphs() const { return glyphs_.size(); }

    // UTF-8 to code points; malformed bytes become U+FFFD.
    static std::u32string DecodeUtf8(std::string_view text);

private:
    struct Face;
    void SetSize(int pixelSize);
    bool Place(int w, int h, int& x, int& y);
    void Clear();

    FontFile font_;
    std::unique_ptr<Face> face_;
    int size_;
    std::vector<uint8_t> pixels_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    int dirtyY0_, dirtyY1_;
    int currentPixelSize_ = 0;
    uint64_t generation_ = 0;
};

}  // namespace hh
