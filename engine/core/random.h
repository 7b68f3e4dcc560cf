#pragma once
// Uniform random integers, two-dimensional Perlin noise, tiling value noise and
// ping-pong.

#include <cstdint>
#include <random>

namespace hh {

// Draws come from the running engine's own stream (one per play session).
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

// A hash of a lattice cell to 0..1, the same on every machine.
float LatticeRandom01(int x, int y, int seed);
// Smooth value noise in 0..1 that wraps every `period` cells, so a texture made of it tiles.
float TilingNoise(float x, float y, int period, int seed);
// `octaves` layers of TilingNoise over the unit square, each twice the cells of the last
// (starting at `basePeriod`) at half the weight; 0..1.
float TilingFbm(float u, float v, int basePeriod, int octaves, int seed);

// Bounces t between 0 and length.
float PingPong(float t, float length);

}  // namespace hh
