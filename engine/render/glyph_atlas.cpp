/*
 * Rasterises characters through FreeType the first time they are asked for and copies their
 * coverage into one square byte image, so a repeated request is only a map look-up. Get drives
 * this: it sets the face's size, renders, finds room through Place and widens the dirty row range
 * that TakeDirtyRows hands out and resets. When no room is left, Clear empties image, map and
 * shelves together and raises the generation, since rectangles handed out before no longer hold.
 */
#include "engine/render/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace hh {

// Owns the FreeType handles, so they are also released when the atlas's constructor throws
// halfway; the null tests cover that case. The face goes before the library it belongs to.
struct GlyphAtlas::Face {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
};

GlyphAtlas::GlyphAtlas(const FontFile& font, int atlasSize)
    : font_(font), face_(std::make_unique<Face>()), size_(atlasSize),
      pixels_(static_cast<size_t>(atlasSize) * atlasSize, 0), dirtyY0_(0), dirtyY1_(atlasSize) {
    if (FT_Init_FreeType(&face_->lib) != 0) throw FontError("FreeType could not be initialised");
    if (FT_New_Face(face_->lib, font.path.c_str(), font.faceIndex, &face_->face) != 0)
        throw FontError("cannot read font file " + font.path + " (not a font FreeType can open)");
    if (!FT_IS_SCALABLE(face_->face)) throw FontError("font " + font.path + " is not scalable");
}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::SetSize(int pixelSize) {
    if (pixelSize == currentPixelSize_) return;
    FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize));
    currentPixelSize_ = pixelSize;
}

bool GlyphAtlas::HasGlyph(char32_t codepoint) const {
    return FT_Get_Char_Index(face_->face, codepoint) != 0;
}

float GlyphAtlas::LineHeight(int pixelSize) {
    SetSize(std::clamp(pixelSize, 4, 256));
    // FreeType's metrics are 26.6 fixed point, 64 units to the pixel: 1216 gives 19.0.
    return static_cast<float>(face_->face->size->metrics.height) / 64.0f;
}

float GlyphAtlas::Ascender(int pixelSize) {
    SetSize(std::clamp(pixelSize, 4, 256));
    return static_cast<float>(face_->face->size->metrics.ascender) / 64.0f;
}

// Goes through Get, so measuring rasterises characters not met before and may clear the atlas. No
// kerning is added.
float GlyphAtlas::Measure(std::u32string_view line, int pixelSize) {
    float w = 0.0f;
    for (char32_t c : line) w += Get(c, pixelSize).advance;
    return w;
}

void GlyphAtlas::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    glyphs_.clear();
    shelfX_ = shelfY_ = 1;
    shelfH_ = 0;
    dirtyY0_ = 0;
    dirtyY1_ = size_;
    ++generation_;
}

// Shelf packing: glyphs of one text size have similar heights, so rows fill well.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w + 2 > size_ || h + 2 > size_) return false;
    // In an atlas of 1024 with shelfX_ at 1010, a glyph 20 wide would need 1031, so a new shelf
    // opens below the tallest glyph of this one.
    if (shelfX_ + w + 1 > size_) {
        shelfY_ += shelfH_ + 1;
        shelfX_ = 1;
        shelfH_ = 0;
    }
    if (shelfY_ + h + 1 > size_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

const Glyph& GlyphAtlas::Get(char32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    // Size in the upper half, character in the lower: 'A' at 16 pixels is 0x1000000041.
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    SetSize(pixelSize);
    Glyph g;
    FT_Face f = face_->face;
    const FT_UInt index = FT_Get_Char_Index(f, codepoint);
    if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT) == 0 &&
        FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = f->glyph->bitmap;
        g.w = static_cast<int>(bm.width);
        g.h = static_cast<int>(bm.rows);
        g.left = f->glyph->bitmap_left;
        g.top = f->glyph->bitmap_top;
        g.advance = static_cast<float>(f->glyph->advance.x) / 64.0f;
        if (g.w > 0 && g.h > 0) {
            int x = 0, y = 0;
            if (!Place(g.w, g.h, x, y)) {
                Clear();
                // With the shelves empty this fails only for a glyph too big for the atlas with
                // its border. It is cached with its advance, so text keeps its spacing.
                if (!Place(g.w, g.h, x, y)) {
                    g.w = g.h = 0;  // larger than the whole atlas: drawn as a gap
                    return glyphs_[key] = g;
                }
            }
            g.x = x;
            g.y = y;
            for (int row = 0; row < g.h; ++row) {
                const uint8_t* src = bm.buffer + row * bm.pitch;
                std::copy(src, src + g.w, pixels_.begin() + static_cast<size_t>(y + row) * size_ + x);
            }
            dirtyY0_ = std::min(dirtyY0_, y);
            dirtyY1_ = std::max(dirtyY1_, y + g.h);
        }
    }
    // A blank such as the space comes here with an advance but no rectangle; a glyph FreeType
    // failed on is stored as zeros and not tried again. The reference holds until a later Get
    // clears the map.
    return glyphs_[key] = g;
}

bool GlyphAtlas::TakeDirtyRows(int& y0, int& y1) {
    if (dirtyY1_ <= dirtyY0_) return false;
    y0 = dirtyY0_;
    y1 = dirtyY1_;
    // An inverted range means nothing changed, and min and max in Get turn it into the first new
    // glyph's rows: y 1 and height 12 give [1, 13).
    dirtyY0_ = size_;
    dirtyY1_ = 0;
    return true;
}

std::u32string GlyphAtlas::DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Six bits per continuation byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Smallest value that needs each length; C0 80 decodes to 0, below 0x80, and becomes one
        // U+FFFD for both bytes.
        const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = U'\uFFFD';
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace hh
