// The renderer's program cache as the game meets it: a second start loads what the
// first one built, and files that are damaged, cut short, written for another program
// or refused by the driver are ignored and rebuilt, with the same picture every time.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/render/gl_shader.h"
#include "engine/render/program_cache.h"
#include "game/scenes/world_models.h"
#include "pictures/picture_fixture.h"
#include "store/temp_dir.h"

namespace hh {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(b.data()),
                                                               static_cast<std::streamsize>(b.size()));
}

class ProgramCachePicture : public PictureFixture {
protected:
    void SetUp() override {
        // The renderer finds its cache through XDG_CACHE_HOME when it is made.
        if (const char* old = std::getenv("XDG_CACHE_HOME")) oldCacheHome_ = old, hadCacheHome_ = true;
        setenv("XDG_CACHE_HOME", tmp_.str().c_str(), 1);
        PictureFixture::SetUp();
        if (!window_) return;
        RegisterWorldTextures();
        // The fixture's own renderer filled the cache already: each test starts cold.
        std::filesystem::remove_all(Dir());
    }
    void TearDown() override {
        PictureFixture::TearDown();
        if (hadCacheHome_) setenv("XDG_CACHE_HOME", oldCacheHome_.c_str(), 1);
        else unsetenv("XDG_CACHE_HOME");
    }

    // A fresh renderer (as at a new start) drawing the showcase scene.
    PngImage Start(const std::string& saveAs) {
        engine_.reset();
        StartEngine();
        engine_->RegisterScene("Showcase", [](Scene& s) { BuildShowcaseScene(s); });
        engine_->LoadScene("Showcase");
        for (int i = 0; i < 3; ++i) engine_->Step(1.0 / 60.0);
        return Capture(saveAs);
    }
    std::filesystem::path Dir() const { return tmp_.path() / "hitchhaul"; }
    std::map<std::string, Bytes> Files() const {
        std::map<std::string, Bytes> files;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(Dir(), ec)) files[e.path().string()] = ReadFile(e.path());
        return files;
    }
    static int Differing(const PngImage& a, const PngImage& b) {
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const uint8_t *p = a.At(x, y), *q = b.At(x, y);
                if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 12) ++n;
            }
        return n;
    }

    testing::TempDir tmp_;
    std::string oldCacheHome_;
    bool hadCacheHome_ = false;
};

TEST_F(ProgramCachePicture, DamagedOrForeignFilesAreIgnoredRebuiltAndTheFrameIsTheSame) {
    if (!window_) return;
    const GlShader::BuildCounts c0 = GlShader::Counts();
    const PngImage first = Start("picture_cache_cold.png");
    const GlShader::BuildCounts c1 = GlShader::Counts();
    const int programs = c1.compiled - c0.compiled;
    EXPECT_GT(programs, 3);
    EXPECT_EQ(c1.fromCache, c0.fromCache) << "an empty cache has nothing to load";
    const std::map<std::string, Bytes> stored = Files();
    if (stored.empty()) GTEST_SKIP() << "this driver hands out no program binaries (its own shader cache is off)";
    EXPECT_EQ(static_cast<int>(stored.size()), programs);

    // A second start loads every program and draws the same picture.
    const PngImage warm = Start("picture_cache_warm.png");
    const GlShader::BuildCounts c2 = GlShader::Counts();
    EXPECT_EQ(c2.fromCache - c1.fromCache, programs);
    EXPECT_EQ(c2.compiled, c1.compiled);
    EXPECT_LT(Differing(first, warm), first.width * first.height / 500);

    // Every file damaged in one of these ways. The last two keep a sound header and
    // checksum, so only the identity check or the driver itself can refuse them.
    const std::vector<std::function<Bytes(const Bytes&, const Bytes&)>> damages = {
        [](const Bytes&, const Bytes&) { return Bytes{}; },
        [](const Bytes& f, const Bytes&) { return Bytes(f.begin(), f.begin() + static_cast<long>(f.size() / 2)); },
        [](const Bytes& f, const Bytes&) {
            Bytes d = f;
            d[d.size() - 5] ^= 0x40;
            return d;
        },
        [](const Bytes&, const Bytes&) { return Bytes(4096, 0xAB); },
        // Another program's file under this name.
        [](const Bytes&, const Bytes& other) { return other; },
        // This program's header and a valid checksum over bytes no driver wrote.
        [](const Bytes& f, const Bytes&) {
            uint64_t identity = 0;
            for (int i = 0; i < 8; ++i) identity |= uint64_t(f[8 + i]) << (8 * i);  // the header's identity field
            ProgramBinary junk;
            junk.format = uint32_t(f[16]) | uint32_t(f[17]) << 8 | uint32_t(f[18]) << 16 | uint32_t(f[19]) << 24;
            junk.bytes.assign(f.size() - 32, 0x5A);
            return ProgramCache::Encode(identity, junk);
        },
    };
    size_t i = 0;
    const Bytes& another = stored.begin()->second;
    std::map<std::string, Bytes> damaged;
    for (const auto& [path, bytes] : stored) {
        const Bytes& other = path == stored.begin()->first ? std::next(stored.begin())->second : another;
        damaged[path] = damages[i++ % damages.size()](bytes, other);
        WriteFile(path, damaged[path]);
    }

    const PngImage rebuilt = Start("picture_cache_damaged.png");
    const GlShader::BuildCounts c3 = GlShader::Counts();
    EXPECT_EQ(c3.compiled - c2.compiled, programs) << "every damaged file was compiled afresh";
    EXPECT_EQ(c3.fromCache, c2.fromCache);
    EXPECT_LT(Differing(first, rebuilt), first.width * first.height / 500);
    for (const auto& [path, bytes] : Files()) EXPECT_NE(bytes, damaged[path]) << path << " was written again";

    // And the rewritten files load once more.
    Start("picture_cache_again.png");
    EXPECT_EQ(GlShader::Counts().fromCache - c3.fromCache, programs);
}

}  // namespace
}  // namespace hh
