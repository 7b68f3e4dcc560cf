// The world's textures, made in code from tiling noise: grass, asphalt, sand, water,
// clouds, the delivery zone's stripes and a facade with windows.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/random.h"
#include "engine/render/texture_library.h"
#include "game/scenes/world_models.h"

namespace hh {
namespace {

// Paints each world texture as a formula over u and v and hands the painters to the texture
// library by name. MakeTexture is the shared loop: it calls a painter once per texel and packs the
// returned colour into RGBA bytes. The painters keep no state, so the same call gives the same
// picture. RegisterWorldTextures passes the functions themselves, not finished pixels.
template <class Fn>
TextureData MakeTexture(int n, Fn pixel) {
    TextureData t;
    t.width = t.height = n;
    t.rgba.resize(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // u and v run from 0 to (n - 1) / n and never reach 1, which is the first texel of the
            // next repeat. Clamping comes before the byte conversion, where a value above 1 would
            // wrap round; 0.5 becomes 127.5 and rounds to 128.
            const glm::vec4 c = glm::clamp(pixel(float(x) / n, float(y) / n), 0.0f, 1.0f);
            uint8_t* p = &t.rgba[(size_t(y) * n + x) * 4];
            for (int k = 0; k < 4; ++k) p[k] = uint8_t(std::lround(c[k] * 255.0f));
        }
    }
    return t;
}

TextureData GrassTexture() {
    return MakeTexture(128, [](float u, float v) {
        const float n = TilingFbm(u, v, 4, 4, 11);
        // Multiplying by 128 turns u and v back into whole texel indices, so every texel gets its
        // own grain. The factor must match the size given to MakeTexture.
        const float blades = LatticeRandom01(int(u * 128), int(v * 128), 5) * 0.12f;
        return glm::vec4(0.30f + 0.14f * n + blades * 0.5f, 0.55f + 0.16f * n + blades, 0.20f + 0.08f * n, 1.0f);
    });
}

TextureData AsphaltTexture() {
    return MakeTexture(128, [](float u, float v) {
        const float n = TilingFbm(u, v, 8, 3, 23);
        const float grit = LatticeRandom01(int(u * 128), int(v * 128), 7) * 0.08f;
        const float g = 0.30f + 0.10f * n + grit;
        return glm::vec4(g, g, g * 1.04f, 1.0f);
    });
}

TextureData SandTexture() {
    return MakeTexture(64, [](float u, float v) {
        const float n = TilingFbm(u, v, 4, 3, 31);
        return glm::vec4(0.86f + 0.08f * n, 0.78f + 0.08f * n, 0.56f + 0.06f * n, 1.0f);
    });
}

TextureData WaterTexture() {
    return MakeTexture(128, [](float u, float v) {
        const float n = TilingFbm(u + 0.3f * TilingFbm(u, v, 2, 2, 41), v, 4, 4, 43);
        // Noise up to 0.55 stays flat water; 0.75 gives 0.44 to the power 1.6, a crest of about
        // 0.27. The max is needed because a negative base with a fractional exponent yields NaN.
        const float crest = std::pow(std::max(0.0f, n - 0.55f) * 2.2f, 1.6f);
        return glm::vec4(0.12f + 0.6f * crest, 0.46f + 0.45f * crest, 0.72f + 0.25f * crest, 0.82f);
    });
}

// Clouds: white with alpha, tiling around the dome (u) and fading out towards the
// horizon and the top (v).
TextureData CloudTexture() {
    TextureData t = MakeTexture(128, [](float u, float v) {
        const float n = TilingFbm(u, v * 0.5f, 4, 4, 57);
        float a = std::clamp((n - 0.48f) * 3.2f, 0.0f, 1.0f);
        // Opacity climbs from 0 at v = 0 to full at v = 1/6, holds until 0.5, then falls: v = 0.75
        // leaves half.
        const float band = std::clamp(v * 6.0f, 0.0f, 1.0f) * std::clamp((1.0f - v) * 2.0f, 0.0f, 1.0f);
        a *= band;
        const float shade = 0.86f + 0.14f * TilingFbm(u, v, 8, 2, 59);
        return glm::vec4(shade, shade, std::min(1.0f, shade + 0.04f), a * 0.95f);
    });
    return t;
}

// Diagonal stripes for the delivery zone: yellow on a see-through base.
TextureData StripeTexture() {
    return MakeTexture(64, [](float u, float v) {
        // Two stripe pairs fit one repeat, so the edges meet. A sum of 0.6 gives 0.2, yellow; 0.8
        // gives 0.6, the faint base.
        const float s = std::fmod(u + v, 0.5f) / 0.5f;
        return s < 0.5f ? glm::vec4(1.0f, 0.82f, 0.1f, 0.85f) : glm::vec4(1.0f, 1.0f, 1.0f, 0.18f);
    });
}

// A wall with a 2 x 2 grid of windows (one storey, two bays per texture repeat).
TextureData FacadeTexture() {
    TextureData t = MakeTexture(64, [](float u, float v) {
        const float fu = std::fmod(u * 2.0f, 1.0f), fv = std::fmod(v * 2.0f, 1.0f);
        const bool window = fu > 0.22f && fu < 0.78f && fv > 0.25f && fv < 0.72f;
        if (window) {
            // The last test draws the centre bar: a cell is 32 texels wide, and only column 16
            // passes it.
            const bool frame = fu < 0.26f || fu > 0.74f || fv < 0.29f || fv > 0.68f || std::abs(fu - 0.5f) < 0.02f;
            if (frame) return glm::vec4(0.95f, 0.95f, 0.95f, 1.0f);
            const float sky = 0.55f + 0.35f * (1.0f - fv);
            return glm::vec4(0.30f * sky, 0.45f * sky, 0.62f * sky + 0.1f, 1.0f);
        }
        const float n = LatticeRandom01(int(u * 64), int(v * 64), 3) * 0.05f;
        return glm::vec4(0.95f - n, 0.94f - n, 0.90f - n, 1.0f);
    });
    t.smooth = true;
    return t;
}

}  // namespace

void RegisterWorldTextures() {
    // One flag for the whole process: later calls return before registering anything again.
    static bool done = false;
    if (done) return;
    done = true;
    TextureLibrary::Register("grass", GrassTexture);
    TextureLibrary::Register("asphalt", AsphaltTexture);
    TextureLibrary::Register("sand", SandTexture);
    TextureLibrary::Register("water", WaterTexture);
    TextureLibrary::Register("sky_clouds", CloudTexture);
    TextureLibrary::Register("parking_stripes", StripeTexture);
    TextureLibrary::Register("facade", FacadeTexture);
}

}  // namespace hh
