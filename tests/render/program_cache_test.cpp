// The program cache's files and the texture mip chain, without a GL context.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/mip_chain.h"
#include "engine/render/program_cache.h"
#include "store/temp_dir.h"

namespace hh {
namespace {

// Checks that a stored shader program binary comes back intact while a damaged or foreign one is
// refused, then that an image is halved into its smaller mip levels. The cache tests follow one
// path: a driver string and two shader sources become a key, the key holds a file path and an
// identity, and the identity goes into the file and is compared again on reading. The tests share
// no state. Sample returns equal content on every call, so a result can be compared with a fresh
// one.
ProgramBinary Sample() {
    ProgramBinary b;
    b.format = 0x875F;
    // The cast keeps the low eight bits: i = 37 gives 259, stored as 3.
    for (int i = 0; i < 300; ++i) b.bytes.push_back(static_cast<uint8_t>(i * 7));
    return b;
}

TEST(ProgramCacheTest, FileRoundTripsAndEveryKindOfDamageIsRefused) {
    const uint64_t id = 0x1234567890ABCDEFull;
    const std::vector<uint8_t> good = ProgramCache::Encode(id, Sample());
    const auto back = ProgramCache::Decode(good, id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->format, Sample().format);
    EXPECT_EQ(back->bytes, Sample().bytes);

    struct Damage {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> apply;
    };
    // Each case spoils one thing in a valid file, at offsets that must follow the layout Encode
    // writes. If a field moves there, these indexes have to move too, or a case hits another field
    // than its label says.
    const Damage cases[] = {
        {"empty", [](std::vector<uint8_t>& f) { f.clear(); }},
        {"header only, cut short", [](std::vector<uint8_t>& f) { f.resize(20); }},
        {"payload cut short", [](std::vector<uint8_t>& f) { f.pop_back(); }},
        {"a byte too many", [](std::vector<uint8_t>& f) { f.push_back(0); }},
        {"other magic", [](std::vector<uint8_t>& f) { f[0] = 'X'; }},
        {"other file version", [](std::vector<uint8_t>& f) { f[4] ^= 1; }},
        {"another driver or other sources", [](std::vector<uint8_t>& f) { f[8] ^= 1; }},
        {"no binary format", [](std::vector<uint8_t>& f) { f[16] = f[17] = f[18] = f[19] = 0; }},
        {"length claims more than is there", [](std::vector<uint8_t>& f) { f[22] = 0x7F; }},
        {"a flipped byte in the binary", [](std::vector<uint8_t>& f) { f[100] ^= 0x10; }},
        {"a flipped byte in the checksum", [](std::vector<uint8_t>& f) { f[30] ^= 0x01; }},
    };
    for (const Damage& d : cases) {
        // A fresh copy per case keeps the damages from adding up, so a refusal belongs to the one
        // case named in the message.
        std::vector<uint8_t> file = good;
        d.apply(file);
        EXPECT_FALSE(ProgramCache::Decode(file, id)) << d.what;
    }
}

TEST(ProgramCacheTest, KeysTellDriversAndSourcesApart) {
    const ProgramCache a("/c", "llvmpipe\n4.5 Mesa 22"), b("/c", "llvmpipe\n4.5 Mesa 23");
    const ProgramCache::Key k = a.KeyFor("vs", "fs");
    EXPECT_EQ(k.path, a.KeyFor("vs", "fs").path);
    EXPECT_EQ(k.identity, a.KeyFor("vs", "fs").identity);
    // The last key moves a letter across the boundary: "vs" + "fs" and "vsf" + "s" both join to
    // "vsfs", so a key made from the plain concatenation would not tell them apart.
    for (const ProgramCache::Key& other : {b.KeyFor("vs", "fs"), a.KeyFor("vs", "fs2"), a.KeyFor("vsf", "s")}) {
        EXPECT_NE(k.path, other.path);
        EXPECT_NE(k.identity, other.identity);
    }
    EXPECT_EQ(ProgramCache("", "x").KeyFor("vs", "fs").path, "") << "no folder: nothing is kept";
}

TEST(ProgramCacheTest, StoresAtomicallyAndLoadsOnlyWhatItWrote) {
    testing::TempDir tmp;
    const std::string dir = (tmp.path() / "cache" / "hitchhaul").string();
    const ProgramCache cache(dir, "driver");
    const ProgramCache::Key key = cache.KeyFor("vs", "fs");
    EXPECT_FALSE(cache.Load(key)) << "nothing stored yet";
    ASSERT_TRUE(cache.Store(key, Sample())) << "the folder is made as needed";
    const auto loaded = cache.Load(key);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->bytes, Sample().bytes);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        ++files;
        EXPECT_EQ(e.path().extension(), ".bin") << "no temporary file is left behind: " << e.path();
    }
    EXPECT_EQ(files, 1);

    // The file of another program, copied over this one, is refused (its identity
    // differs), and so is a folder where the file should be.
    const ProgramCache::Key other = cache.KeyFor("vs", "other fs");
    ASSERT_TRUE(cache.Store(other, Sample()));
    std::filesystem::copy_file(other.path, key.path, std::filesystem::copy_options::overwrite_existing);
    EXPECT_FALSE(cache.Load(key));
    // The file has to go first: create_directory cannot make a folder where a file has that name.
    std::filesystem::remove(key.path);
    std::filesystem::create_directory(key.path);
    EXPECT_FALSE(cache.Load(key));
    EXPECT_FALSE(cache.Store(key, Sample())) << "a folder in the way is not replaced";
    EXPECT_TRUE(std::filesystem::is_directory(key.path));
}

TEST(ProgramCacheTest, UnwritableFolderCostsOnlyTheStore) {
    testing::TempDir tmp;
    // A regular file in the place of a parent folder stops the cache folder from being made for
    // any user, whereas missing write permission would not stop root.
    tmp.Write("file", "x");
    const ProgramCache cache((tmp.path() / "file" / "hitchhaul").string(), "driver");
    const ProgramCache::Key key = cache.KeyFor("vs", "fs");
    EXPECT_FALSE(cache.Store(key, Sample()));
    EXPECT_FALSE(cache.Load(key));
}

TEST(MipChainTest, HalvesDownToOneTexelAveragingWhatEachCovers) {
    // 4 x 2: left half black, right half white, alpha 255.
    std::vector<uint8_t> px;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 4; ++c) px.push_back(c == 3 ? 255 : (x >= 2 ? 255 : 0));
    // The 4 x 2 input is not part of the result; levels[0] is already the half-size image.
    const std::vector<MipLevel> levels = MipChain(4, 2, px);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].width, 2);
    EXPECT_EQ(levels[0].height, 1);
    EXPECT_EQ(levels[0].rgba, (std::vector<uint8_t>{0, 0, 0, 255, 255, 255, 255, 255}));
    EXPECT_EQ(levels[1].width, 1);
    EXPECT_EQ(levels[1].height, 1);
    // (0 + 255) / 2 is 127.5, rounded up to 128.
    EXPECT_EQ(levels[1].rgba, (std::vector<uint8_t>{128, 128, 128, 255}));

    // Odd sizes fold onto the texels there are; every level is filled.
    std::vector<uint8_t> odd(5 * 3 * 4, 200);
    // 5 / 2 and 3 / 2 round down to 2 and 1; after that the height stays at 1 while the width
    // still halves.
    const std::vector<MipLevel> oddLevels = MipChain(5, 3, odd);
    ASSERT_EQ(oddLevels.size(), 2u);  // 2 x 1, 1 x 1
    for (const MipLevel& l : oddLevels) {
        EXPECT_EQ(l.rgba.size(), size_t(l.width) * l.height * 4);
        for (uint8_t v : l.rgba) EXPECT_EQ(v, 200);
    }
    // A 4 x 4 image needs 4 * 4 * 4 = 64 bytes, so with 10 the whole chain comes back empty.
    EXPECT_TRUE(MipChain(4, 4, std::vector<uint8_t>(10)).empty()) << "pixels short of the size";
    EXPECT_TRUE(MipChain(1, 1, std::vector<uint8_t>(4)).empty()) << "1 x 1 has no smaller level";
}

}  // namespace
}  // namespace hh
