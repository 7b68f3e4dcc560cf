/*
 * Checks which folder settings and progress go to for given environment variables, and how a
 * settings file from the older data folder reaches the config folder. ScopedEnv gives each case a
 * known environment and restores the real one, while TempDir supplies the folders in the tests
 * that touch files. FolderFor is both the question and the action: asking it for the default
 * folder also moves an old file, so the tests look at the disk after each call.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/progress_store.h"
#include "engine/store/user_settings.h"
#include "temp_dir.h"

namespace hh {
namespace {

namespace fs = std::filesystem;

// Sets the variables a test names and puts every one of them back afterwards.
class ScopedEnv {
public:
    // Unsets the three variables after saving them, so a test sees just what it sets itself. An
    // empty optional records "was not set", which differs from being set to an empty text.
    ScopedEnv() {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* v = std::getenv(name);
            saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
            unsetenv(name);
        }
    }
    // Runs on any exit from the scope, including the early return of a failed ASSERT.
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    // Meant for the three names saved by the constructor; another variable set here would not be
    // put back.
    void Set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(SettingsLocation, TheConfigFolderFollowsTheXdgRules) {
    // A null pointer means the variable stays unset, so the table can hold "unset" and "set but
    // empty" as separate cases.
    struct Case {
        const char* home;
        const char* configHome;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"/home/tester", "/cfg", "/cfg/hitchhaul"},
        {"/home/tester", nullptr, "/home/tester/.config/hitchhaul"},
        {"/home/tester", "", "/home/tester/.config/hitchhaul"},
        {"/home/tester", "relative/cfg", "/home/tester/.config/hitchhaul"},  // relative: ignored
        {nullptr, "/cfg", "/cfg/hitchhaul"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.home ? c.home : "(no HOME)") + " " + (c.configHome ? c.configHome : "(unset)"));
        // Built anew in each round, so a HOME set by one case cannot leak into the next, which may
        // need it unset.
        ScopedEnv env;
        if (c.home) env.Set("HOME", c.home);
        if (c.configHome) env.Set("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(UserSettings::DefaultConfigDir(), c.want);
    }
    ScopedEnv env;
    env.Set("HOME", "/home/tester");
    env.Set("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(ProgressStore::DefaultDataDir(), "/home/tester/.local/share/hitchhaul") << "relative: ignored";
}

// The player's settings from the old place (beside the progress) arrive in the config
// folder once, whole; a file already there is never overwritten; --data-dir keeps its
// settings beside its progress.
TEST(SettingsLocation, AnOldSettingsFileMovesOnceAndIsNeverLost) {
    testing::TempDir tmp;
    ScopedEnv env;
    env.Set("XDG_DATA_HOME", (tmp.path() / "data").string());
    env.Set("XDG_CONFIG_HOME", (tmp.path() / "config").string());
    const fs::path oldFile = tmp.path() / "data" / "hitchhaul" / UserSettings::kFileName;
    const fs::path newFile = tmp.path() / "config" / "hitchhaul" / UserSettings::kFileName;
    fs::create_directories(oldFile.parent_path());
    const std::string old = "{\"WindowWidth\": 1600}\n";
    tmp.Write("data/hitchhaul/settings.json", old);

    // This call performs the move as well as returning the folder. The test created no config
    // folder, so it has to be made on the way.
    EXPECT_EQ(UserSettings::FolderFor(""), newFile.parent_path().string());
    EXPECT_FALSE(fs::exists(oldFile));
    // Compares the raw text, trailing newline included, so a file that was parsed and written out
    // again in another layout would fail.
    EXPECT_EQ(tmp.Read(newFile), old);
    EXPECT_EQ(UserSettings(newFile.string()).GetInt("WindowWidth"), 1600);

    // A second old file (another version ran since) does not replace the moved one.
    tmp.Write("data/hitchhaul/settings.json", "{\"WindowWidth\": 800}\n");
    EXPECT_EQ(UserSettings::FolderFor(""), newFile.parent_path().string());
    EXPECT_EQ(tmp.Read(newFile), old);
    EXPECT_TRUE(fs::exists(oldFile));

    const std::string own = (tmp.path() / "own").string();
    // A folder named by the caller comes back unchanged, even though a settings file now exists in
    // the config folder.
    EXPECT_EQ(UserSettings::FolderFor(own), own);
}

// When the move fails, the answer must be the old folder, so that the player's settings are still
// found.
TEST(SettingsLocation, AFileThatCannotBeMovedIsReadWhereItIs) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    testing::TempDir tmp;
    ScopedEnv env;
    env.Set("XDG_DATA_HOME", (tmp.path() / "data").string());
    // The config folder would have to be created inside "locked", which loses its write permission
    // below.
    env.Set("XDG_CONFIG_HOME", (tmp.path() / "locked" / "config").string());
    fs::create_directories(tmp.path() / "data" / "hitchhaul");
    tmp.Write("data/hitchhaul/settings.json", "{}\n");
    fs::create_directories(tmp.path() / "locked");
    // Done last, since "locked" must exist first. Read and execute rights still let the path be
    // looked up, but nothing can be created in it.
    fs::permissions(tmp.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(UserSettings::FolderFor(""), (tmp.path() / "data" / "hitchhaul").string());
    EXPECT_TRUE(fs::exists(tmp.path() / "data" / "hitchhaul" / "settings.json"));
    fs::permissions(tmp.path() / "locked", fs::perms::owner_all);
}

}  // namespace
}  // namespace hh
