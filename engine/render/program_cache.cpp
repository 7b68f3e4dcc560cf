/*
 * Turns a driver string and two shader sources into a file path plus an identity, and moves
 * program binaries between memory and that file. KeyFor comes first; its key goes to Load, which
 * reads the file and lets Decode judge it, or to Store, which has Encode build the bytes. Failures
 * come back as an empty optional or false, so a caller can fall back to compiling. Encode and
 * Decode share one byte layout and must change together.
 */
#include "engine/render/program_cache.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace hh {
namespace {

constexpr char kMagic[4] = {'H', 'H', 'P', 'B'};
// Raise this when the layout changes: Decode turns away files that carry another number.
constexpr uint32_t kFileVersion = 1;
// magic, file version, identity, binary format, binary length, checksum
constexpr size_t kHeaderBytes = 4 + 4 + 8 + 4 + 4 + 8;

// FNV-1a, 64 bit; `basis` lets two independent hashes be drawn from the same bytes.
struct Fnv {
    uint64_t h;
    explicit Fnv(uint64_t basis = 1469598103934665603ull) : h(basis) {}
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Each part with its length, so "ab" + "c" differs from "a" + "bc".
    void Part(const std::string& s) {
        const uint64_t n = s.size();
        Bytes(&n, sizeof n);
        Bytes(s.data(), s.size());
    }
};

// Appends the lowest byte first whatever the machine's byte order, so a uint32_t 1 becomes 01 00
// 00 00.
template <class T>
void Put(std::vector<uint8_t>& out, T v) {
    for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
}

// Reverses Put at a given offset without a bounds check; Decode tests the file's size before
// calling it.
template <class T>
T Get(const std::vector<uint8_t>& in, size_t at) {
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<uint64_t>(in[at + i]) << (8 * i);
    return static_cast<T>(v);
}

// Callers pass kHeaderBytes as the start, so the sum covers the binary but not the header.
uint64_t Checksum(const std::vector<uint8_t>& bytes, size_t from) {
    Fnv f(0x84222325cbf29ce4ull);
    f.Bytes(bytes.data() + from, bytes.size() - from);
    return f.h;
}

}  // namespace

std::string ProgramCache::DefaultDir() {
    namespace fs = std::filesystem;
    // A relative XDG_CACHE_HOME is passed over, as its meaning would shift with the working
    // directory.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return (fs::path(xdg) / "hitchhaul").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".cache" / "hitchhaul").string();
    return {};
}

ProgramCache::ProgramCache(std::string dir, std::string driver) : dir_(std::move(dir)), driver_(std::move(driver)) {}

ProgramCache::Key ProgramCache::KeyFor(const std::string& vs, const std::string& fs) const {
    Fnv name, identity(0xcbf29ce484222325ull ^ 0x5bd1e995u);
    // Both hashes take the same parts from different starting values: one names the file, the
    // other is stored inside it, so if two programs shared a name, Decode could still tell them
    // apart.
    for (Fnv* f : {&name, &identity}) {
        f->Part(driver_);
        f->Part(vs);
        f->Part(fs);
    }
    char file[32];
    std::snprintf(file, sizeof file, "%016llx.bin", static_cast<unsigned long long>(name.h));
    // An empty path stands for no cache folder; Load and Store then give up at once.
    return Key{dir_.empty() ? std::string() : (std::filesystem::path(dir_) / file).string(), identity.h};
}

std::vector<uint8_t> ProgramCache::Encode(uint64_t identity, const ProgramBinary& b) {
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    out.reserve(kHeaderBytes + b.bytes.size());
    Put(out, kFileVersion);
    Put(out, identity);
    Put(out, b.format);
    Put(out, static_cast<uint32_t>(b.bytes.size()));
    // The checksum's place, 4 + 4 + 8 + 4 + 4 = 24, is filled with zeros now and patched once the
    // binary has been appended; Decode reads it at the same offset.
    const size_t checksumAt = out.size();
    Put(out, uint64_t{0});
    out.insert(out.end(), b.bytes.begin(), b.bytes.end());
    const uint64_t sum = Checksum(out, kHeaderBytes);
    for (size_t i = 0; i < 8; ++i) out[checksumAt + i] = static_cast<uint8_t>(sum >> (8 * i));
    return out;
}

std::optional<ProgramBinary> ProgramCache::Decode(const std::vector<uint8_t>& file, uint64_t identity) {
    // The size test comes first because the reads at offsets 4 to 24 below need all 32 header
    // bytes.
    if (file.size() < kHeaderBytes || std::memcmp(file.data(), kMagic, 4) != 0) return std::nullopt;
    if (Get<uint32_t>(file, 4) != kFileVersion || Get<uint64_t>(file, 8) != identity) return std::nullopt;
    ProgramBinary b;
    b.format = Get<uint32_t>(file, 16);
    const uint32_t length = Get<uint32_t>(file, 20);
    // The length must match exactly, so a cut file and one with extra bytes both fail: a 100-byte
    // binary needs a 132-byte file.
    if (b.format == 0 || length == 0 || length > kMaxBinaryBytes || file.size() - kHeaderBytes != length)
        return std::nullopt;
    if (Get<uint64_t>(file, 24) != Checksum(file, kHeaderBytes)) return std::nullopt;
    b.bytes.assign(file.begin() + kHeaderBytes, file.end());
    return b;
}

std::optional<ProgramBinary> ProgramCache::Load(const Key& key) const {
    if (key.path.empty()) return std::nullopt;
    std::error_code ec;
    const auto size = std::filesystem::file_size(key.path, ec);
    // Not a regular file of a believable size: not read at all.
    if (ec || !std::filesystem::is_regular_file(key.path, ec) || size > kMaxBinaryBytes + kHeaderBytes)
        return std::nullopt;
    std::ifstream in(key.path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return Decode(bytes, key.identity);
}

bool ProgramCache::Store(const Key& key, const ProgramBinary& binary) const {
    namespace fs = std::filesystem;
    if (key.path.empty() || binary.bytes.empty() || binary.bytes.size() > kMaxBinaryBytes) return false;
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) return false;
    // A name of its own per process and write, so two games starting at once do not
    // write into each other's file; the rename then replaces the old file whole.
    static std::atomic<unsigned> counter{0};
    const std::string tmp = key.path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        const std::vector<uint8_t> bytes = Encode(key.identity, binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a late error such as a full disk shows in the test below,
        // before the rename.
        out.close();
        if (!out) {
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, key.path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace hh
