#pragma once
// A hash of what a frame shows, to tell an unchanged frame, a draw item's look or a
// static batch's members.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace hh {

// FNV-1a over 64-bit words (then the bytes left over).
struct FrameHash {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            std::memcpy(&w, b + i, 8);
            h = (h ^ w) * 1099511628211ull;
            h ^= h >> 29;
        }
        for (; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v) { Bytes(&v, sizeof v); }
    void Add(const std::string& s) { Bytes(s.data(), s.size()); Add(s.size()); }
};

}  // namespace hh
