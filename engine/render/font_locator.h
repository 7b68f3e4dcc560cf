#pragma once
// Finds the font file the interface draws with, through fontconfig. Chinese texts need
// a font with CJK glyphs, so Simplified Chinese families are tried first.

#include <stdexcept>
#include <string>

namespace hh {

struct FontFile {
    std::string path;
    int faceIndex = 0;  // face inside a collection (.ttc)
};

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FontLocator {
public:
    // `overridePath` (from --font) wins when given; it must name a readable file.
    // Otherwise: the first installed family of PreferredFamilies(), then any font that
    // fontconfig says covers Simplified Chinese, then any scalable font at all.
    // Throws FontError with a message saying what to install when nothing is found.
    static FontFile Find(const std::string& overridePath = {});
    static const char* const* PreferredFamilies();  // null-terminated
};

}  // namespace hh
