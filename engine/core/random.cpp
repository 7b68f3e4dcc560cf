/*
 * Supplies two kinds of numbers: draws from a random stream, and noise computed purely from its
 * arguments. Draws go through Random::Engine, which picks the stream, so each one moves that
 * stream on and the order of calls decides what later callers get. The noise functions never touch
 * the stream: the same inputs give the same value whatever was seeded or drawn before. TilingFbm
 * sums layers of TilingNoise, which blends hashed lattice values, while PerlinNoise works from a
 * fixed permutation table.
 */
#include "engine/core/random.h"

#include <array>
#include <cmath>

#include "engine/core/engine.h"

namespace hh {

namespace {

// The random stream of a play session: seeded afresh for every engine, so a test that
// seeds its engine gets the same draws whatever ran before it.
struct RandomStream {
    std::mt19937 rng{std::random_device{}()};
};

}  // namespace

// The returned generator belongs to the current engine's session and is destroyed with it, so
// fetch it anew for each draw rather than keeping the reference.
std::mt19937& Random::Engine() {
    // Inside Random the plain name Engine means this method, hence the hh:: prefix.
    if (hh::Engine::HasCurrent()) return hh::Engine::Current().Session<RandomStream>().rng;
    static std::mt19937 outside(std::random_device{}());  // draws made with no engine running
    return outside;
}

// Seeds only the stream that is current at the call, so a repeatable run must create its engine
// first and seed it afterwards.
void Random::Seed(uint32_t seed) { Engine().seed(seed); }

// Range(0, 3) yields 0, 1 or 2. An empty or reversed range returns the minimum without using up a
// draw.
int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
    return d(Engine());
}

namespace {

// Ken Perlin's reference permutation, repeated to avoid wrapping the index.
const std::array<int, 512>& Permutation() {
    static const std::array<int, 512> p = [] {
        static const int base[256] = {
            151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
            69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
            94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
            171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
            60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
            1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
            164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
            255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
            119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
            19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
            238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
            181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
            222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};
        std::array<int, 512> out{};
        for (int i = 0; i < 512; ++i) out[i] = base[i & 255];
        return out;
    }();
    return p;
}

float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Lerp(float a, float b, float t) { return a + t * (b - a); }
// The low three bits of the hash choose one of eight gradients; the result is its dot product with
// the offset from that corner.
float Grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

}  // namespace

float PerlinNoise(float x, float y) {
    const auto& p = Permutation();
    const float fx = std::floor(x), fy = std::floor(y);
    // Masking also wraps negative cells, -1 becoming 255, so the pattern repeats every 256 units
    // on both axes.
    const int xi = static_cast<int>(fx) & 255, yi = static_cast<int>(fy) & 255;
    const float xf = x - fx, yf = y - fy;
    const float u = Fade(xf), v = Fade(yf);
    // The largest index is 255 + 255 + 1 = 511, the last entry of the doubled table.
    const int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
    const int ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
    const float n = Lerp(Lerp(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u),
                         Lerp(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u), v);
    // n lies in about [-1, 1]; players and water shaders want 0..1.
    float out = 0.5f + 0.5f * n;
    return out < 0 ? 0 : (out > 1 ? 1 : out);
}

// With length 3 the period is 6: t = 4 folds back to 2, and t = -1 is first shifted to 5 and gives
// 1.
float PingPong(float t, float length) {
    if (length <= 0) return 0;
    const float period = 2 * length;
    float m = std::fmod(t, period);
    if (m < 0) m += period;
    return m <= length ? m : period - m;
}

namespace {

uint32_t LatticeHash(int x, int y, int seed) {
    // Unsigned arithmetic keeps negative coordinates and overflowing products well defined.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

}  // namespace

// Keeps 24 bits, which a float holds exactly, so both 0 and 1 can occur.
float LatticeRandom01(int x, int y, int seed) { return float(LatticeHash(x, y, seed) & 0xFFFFFF) / float(0xFFFFFF); }

float TilingNoise(float x, float y, int period, int seed) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    auto at = [&](int ix, int iy) {
        // The second modulo handles negative cells: with period 4, -1 becomes 3 and 4 becomes 0,
        // so opposite edges share lattice values. The period must be positive.
        ix = ((ix % period) + period) % period;
        iy = ((iy % period) + period) % period;
        return LatticeRandom01(ix, iy, seed);
    };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Needs at least one octave, since the sum is divided by the total amplitude (0.875 for three).
float TilingFbm(float u, float v, int basePeriod, int octaves, int seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    int period = basePeriod;
    for (int o = 0; o < octaves; ++o) {
        // Scaling by the same period that wraps the lattice makes every octave repeat over one
        // unit of u and v; seed + o gives each its own lattice.
        sum += amp * TilingNoise(u * period, v * period, period, seed + o);
        norm += amp;
        amp *= 0.5f;
        period *= 2;
    }
    return sum / norm;
}

}  // namespace hh
