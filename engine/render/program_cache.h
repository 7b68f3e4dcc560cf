#pragma once
// Linked GL programs kept on disk as the driver's own binaries, so a later start loads
// them instead of compiling the shaders again. One file per program, named after a
// hash of the driver (renderer and version) and the shader sources; a file that is
// short, damaged, written by another driver or for other sources is ignored (the
// program is then compiled and the file written afresh). Files are written to a
// temporary name and renamed into place, so a reader never sees half a file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hh {

struct ProgramBinary {
    uint32_t format = 0;  // the driver's binary format (glGetProgramBinary)
    std::vector<uint8_t> bytes;
};

class ProgramCache {
public:
    // Largest binary taken from a file; anything claiming more is damaged.
    static constexpr size_t kMaxBinaryBytes = 64u << 20;

    // $XDG_CACHE_HOME/hitchhaul, else $HOME/.cache/hitchhaul; empty when neither is set.
    static std::string DefaultDir();

    // A program's place in the cache: its file and the identity the file must carry.
    struct Key {
        std::string path;
        uint64_t identity = 0;
    };

    // `driver` names the GL driver and its version; binaries are only handed back to it.
    ProgramCache(std::string dir, std::string driver);

    Key KeyFor(const std::string& vertexSource, const std::string& fragmentSource) const;

    // The binary stored under `key`; nothing when the file is missing or not a sound
    // binary for this driver and these sources.
    std::optional<ProgramBinary> Load(const Key& key) const;
    // Writes the binary under `key` (replacing what was there); false when the cache
    // folder or the file cannot be written, which costs nothing but the next compile.
    bool Store(const Key& key, const ProgramBinary& binary) const;

    // The file's bytes for a binary, and back: nothing unless the header, the identity,
    // the length and the checksum all agree.
    static std::vector<uint8_t> Encode(uint64_t identity, const ProgramBinary& binary);
    static std::optional<ProgramBinary> Decode(const std::vector<uint8_t>& file, uint64_t identity);

private:
    std::string dir_;
    std::string driver_;
};

}  // namespace hh
