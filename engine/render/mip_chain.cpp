/*
 * Halves the picture again and again with a 2 x 2 averaging filter until both sides are 1; each
 * pass reads the level made just before it, so the input feeds the first pass only.
 */
#include "engine/render/mip_chain.h"

#include <algorithm>

namespace hh {

std::vector<MipLevel> MipChain(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<MipLevel> levels;
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return levels;
    const std::vector<uint8_t>* src = &rgba;
    int w = width, h = height;
    while (w > 1 || h > 1) {
        MipLevel next;
        next.width = std::max(1, w / 2);
        next.height = std::max(1, h / 2);
        next.rgba.resize(static_cast<size_t>(next.width) * next.height * 4);
        for (int y = 0; y < next.height; ++y) {
            for (int x = 0; x < next.width; ++x) {
                // An odd edge (or a side of 1) folds onto the texels that exist.
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                for (int c = 0; c < 4; ++c) {
                    auto at = [&](int sx, int sy) { return (*src)[(static_cast<size_t>(sy) * w + sx) * 4 + c]; };
                    const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                    // Adding 2 before dividing rounds to nearest instead of down: 1 + 2 + 2 + 2
                    // gives (7 + 2) / 4 = 2, and four 255s stay 255.
                    next.rgba[(static_cast<size_t>(y) * next.width + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
                }
            }
        }
        levels.push_back(std::move(next));
        // Taken again after every push, since a growing vector moves its levels and an older
        // pointer would dangle.
        src = &levels.back().rgba;
        w = levels.back().width;
        h = levels.back().height;
    }
    return levels;
}

}  // namespace hh
