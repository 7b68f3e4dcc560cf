#pragma once
// Textures by name, as materials refer to them. A texture is made in code the first
// time it is asked for (nothing is read from disk) and kept for the process.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hh {

struct TextureData {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom
    bool repeat = true;         // wrap, else clamp to the edge
    bool smooth = true;         // linear filtering with mipmaps, else nearest
};

class TextureLibrary {
public:
    using Maker = std::function<TextureData()>;
    // Replaces an earlier maker of the same name (and its made texture).
    static void Register(const std::string& name, Maker make);
    static bool Has(const std::string& name);
    // The texture, made on first use; nullptr for an unknown name or a maker that
    // returned no pixels.
    static const TextureData* Get(const std::string& name);
    // Increases whenever a texture is registered again, so GPU copies are refreshed.
    static uint64_t Revision();
};

}  // namespace hh
