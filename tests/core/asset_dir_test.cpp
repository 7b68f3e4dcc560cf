/*
 * Builds a throwaway install tree on disk and checks which data folder FindAssetDir picks for a
 * given flag, environment value and program path. The fixture creates a complete tree before each
 * test, and the tests then use it whole, point an override elsewhere or delete a file. Failures
 * are judged by the text of the thrown AssetDirError.
 */
#include "engine/core/asset_dir.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

namespace hh {
namespace {

namespace fs = std::filesystem;

// An installed tree: <root>/bin/hitchhaul and <root>/share/hitchhaul with the data.
class AssetDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's trees.
        root_ = fs::temp_directory_path() / ("hh-assets-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "bin");
        for (const std::string& f : RequiredAssetFiles()) {
            const fs::path p = Data() / f;
            // An entry with no dot anywhere in its path is made as a folder; "lang/Chinese.json"
            // becomes a file, after its parent "lang".
            if (f.find('.') == std::string::npos) {
                fs::create_directories(p);
            } else {
                fs::create_directories(p.parent_path());
                std::ofstream(p) << "{}";
            }
        }
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path Data() const { return root_ / "share" / "hitchhaul"; }
    std::string Exe() const { return (root_ / "bin" / "hitchhaul").string(); }

    fs::path root_;
};

TEST_F(AssetDirTest, TheDataBesideTheProgramIsFound) {
    EXPECT_EQ(FindAssetDir("", "", Exe()), fs::weakly_canonical(Data()).string());
}

TEST_F(AssetDirTest, AnOverrideDecidesAndABadOneIsAnErrorNotAReasonToLookElsewhere) {
    // This folder exists but holds the data one level too deep. Exe() still leads to the complete
    // tree, so falling back to it would return normally and reach FAIL().
    const std::string other = (root_ / "share").string();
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
    // The program path leads to no data here, so only the flag can supply the answer.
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
