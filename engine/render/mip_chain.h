#pragma once
// The smaller levels of a texture's mipmap chain, each half the size of the one above
// (at least 1 x 1), every texel the average of the up to four it covers.

#include <cstdint>
#include <vector>

namespace hh {

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Levels 1 to the 1 x 1 level of an RGBA8 picture of width x height (level 0 itself is
// not included). Nothing for a picture that is empty or whose pixels do not fill it.
std::vector<MipLevel> MipChain(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace hh
