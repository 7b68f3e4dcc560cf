/*
 * Checks how FindAssetDir picks the data folder from a flag, an environment value and the
 * program's path, using a throwaway tree on disk. The fixture builds a complete install before
 * each test and removes it afterwards, so a test may copy or delete files freely. Successful
 * lookups are compared as weakly canonical paths, and two tests also read the text of
 * AssetDirError, so parts of its wording are fixed here.
 */
#include "engine/core/asset_dir.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

namespace hh {
namespace {

namespace fs = std::filesystem;

// An installed tree: <root>/bin/hitchhaul and the data where the build's layout puts it
// (DataFromProgram() from bin/).
class AssetDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at once apart. Tests within one process share
        // this path, so TearDown has to remove the tree between them.
        root_ = fs::temp_directory_path() / ("hh-assets-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "bin");
        for (const std::string& f : RequiredAssetFiles()) {
            const fs::path p = Data() / f;
            // An entry without a dot is taken for a folder; any other becomes a file holding an
            // empty JSON object.
            if (f.find('.') == std::string::npos) {
                fs::create_directories(p);
            } else {
                fs::create_directories(p.parent_path());
                std::ofstream(p) << "{}";
            }
        }
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path Data() const { return (root_ / "bin" / DataFromProgram()).lexically_normal(); }
    std::string Exe() const { return (root_ / "bin" / "hitchhaul").string(); }

    fs::path root_;
};

TEST_F(AssetDirTest, TheDataBesideTheProgramIsFound) {
    EXPECT_EQ(FindAssetDir("", "", Exe()), fs::weakly_canonical(Data()).string());
}

TEST_F(AssetDirTest, TheProgramFolderAndTheDataFolderMayBeAnyTwoPlacesOfTheTree) {
    // Debian's games layout, a home install's layout, and data kept in the program's folder.
    for (const auto& [program, fromProgram] : {std::pair{"games", "../share/games/hitchhaul"},
                                               std::pair{"bin", "../share/hitchhaul"},
                                               std::pair{"opt/hitchhaul", "data"}}) {
        SCOPED_TRACE(fromProgram);
        const fs::path exe = root_ / program / "hitchhaul";
        // For "games" this gives root_/share/games/hitchhaul. The program file is never created;
        // its path is enough.
        const fs::path data = (exe.parent_path() / fromProgram).lexically_normal();
        if (data != Data()) {
            // fs::copy makes the target folder itself but not the folders above it.
            fs::create_directories(data.parent_path());
            fs::copy(Data(), data, fs::copy_options::recursive);
        }
        EXPECT_EQ(FindAssetDir("", "", exe.string(), fromProgram), fs::weakly_canonical(data).string());
        // The same data in another layout's place is not this layout's.
        EXPECT_THROW(FindAssetDir("", "", (root_ / "other" / "place" / "hitchhaul").string(), fromProgram), AssetDirError);
    }
}

TEST_F(AssetDirTest, AnOverrideDecidesAndABadOneIsAnErrorNotAReasonToLookElsewhere) {
    const std::string other = (root_ / "share").string();
    // Each source is tried alone. Exe() still belongs to a complete install, so falling back to it
    // would return normally and reach FAIL().
    for (const auto& [flag, env] : {std::pair{other, std::string()}, std::pair{std::string(), other}}) {
        try {
            FindAssetDir(flag, env, Exe());
            FAIL() << "an incomplete folder was accepted";
        } catch (const AssetDirError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(other), std::string::npos) << what;
            EXPECT_NE(what.find(flag.empty() ? "HITCHHAUL_ASSETS" : "--assets"), std::string::npos) << what;
            EXPECT_NE(what.find("missing missions.json"), std::string::npos) << what;
        }
    }
    // A complete override wins even when the program's path leads nowhere.
    EXPECT_EQ(FindAssetDir(Data().string(), "", "/nowhere/bin/hitchhaul"), fs::weakly_canonical(Data()).string());
}

TEST_F(AssetDirTest, AnIncompleteInstallNamesWhatIsMissingAndWhere) {
    fs::remove(Data() / "lang" / "Chinese.json");
    try {
        FindAssetDir("", "", Exe());
        FAIL() << "an incomplete install was accepted";
    } catch (const AssetDirError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(Data().string()), std::string::npos) << what;
        EXPECT_NE(what.find("lang/Chinese.json"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace hh
