#pragma once
// RGBA8 pictures to and from PNG files (screenshots and picture tests).

#include <cstdint>
#include <string>
#include <vector>

namespace hh {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel

    // Writes the picture; creates missing parent folders. False (with `error` set) on
    // failure, leaving no partial file behind.
    bool Save(const std::string& path, std::string* error = nullptr) const;
    // Reads any PNG as RGBA8. False (with `error` set) when the file is missing or bad.
    bool Load(const std::string& path, std::string* error = nullptr);

    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

}  // namespace hh
