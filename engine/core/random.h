#pragma once
// Uniform random integers, two-dimensional Perlin noise and ping-pong.

#include <cstdint>
#include <random>

namespace hh {

class Random {
public:
    static void Seed(uint32_t seed);
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);

private:
    static std::mt19937& Engine();
};

// Classic gradient noise, mapped to about 0..1 (0.5 at integer lattice points).
float PerlinNoise(float x, float y);

// Bounces t between 0 and length.
float PingPong(float t, float length);

}  // namespace hh
