/*
 * Tests the JSON settings file: what is written must be there on reopening, and a value of the
 * wrong type reads as missing. Content that cannot be used is set aside under a new name, while a
 * path that is not a regular file or cannot be written leaves the values in memory with a notice.
 * The final test covers the process-wide settings object, which Open and OpenInMemory replace.
 */
#include "engine/store/user_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "store/temp_dir.h"

namespace hh {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(UserSettings, ValuesSurviveAReopenAndNoTemporaryIsLeft) {
    TempDir dir;
    {
        UserSettings s((dir.path() / "settings.json").string());
        s.SetInt("window.width", 1600);
        s.SetString("quality", "low");
        s.SetString("quality", "medium");
    }
    UserSettings again((dir.path() / "settings.json").string());
    EXPECT_EQ(again.GetInt("window.width"), 1600);
    EXPECT_EQ(again.GetString("quality"), "medium");
    EXPECT_FALSE(again.GetInt("quality"));  // a text is not a number
    EXPECT_FALSE(again.GetString("missing"));
    EXPECT_FALSE(fs::exists(dir.path() / "settings.json.tmp"));
    EXPECT_TRUE(again.Notice().empty());
}

// Since "d" reads as -7, the file was parsed, and the other misses come from the values
// themselves: 1.5 is not whole, 1e12 is whole but far above 2147483647, and true and null are
// neither numbers nor texts.
TEST(UserSettings, ValuesOfTheWrongShapeReadAsMissing) {
    TempDir dir;
    dir.Write("settings.json", R"({"a": 1.5, "b": 1e12, "c": true, "d": -7, "e": null})");
    UserSettings s((dir.path() / "settings.json").string());
    EXPECT_FALSE(s.GetInt("a"));
    EXPECT_FALSE(s.GetInt("b"));
    EXPECT_FALSE(s.GetInt("c"));
    EXPECT_EQ(s.GetInt("d"), -7);
    EXPECT_FALSE(s.GetString("e"));
}

TEST(UserSettings, ADamagedFileIsKeptAsideAndTheDefaultsAreUsed) {
    // Nested far deeper than any settings: written back out, it would exhaust the stack.
    const std::string deep = "{\"a\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
    // In order: an object cut off in the middle, valid JSON that is not an object, bytes that are
    // not UTF-8, an empty file, and the deep nesting.
    for (const std::string& content :
         {std::string("{\"width\": 12"), std::string("[1, 2]"), std::string("\xff\xfe"), std::string(), deep}) {
        // Shortened because the nested text is over 400,000 characters long.
        SCOPED_TRACE(content.substr(0, 20));
        TempDir dir;
        dir.Write("settings.json", content);
        UserSettings s((dir.path() / "settings.json").string());
        // The cut-off text does contain a width of 12, so this also shows that nothing is salvaged
        // from a broken file.
        EXPECT_FALSE(s.GetInt("width"));
        EXPECT_NE(s.Notice().find("kept as"), std::string::npos) << s.Notice();
        int aside = 0;
        for (const auto& e : fs::directory_iterator(dir.path()))
            aside += e.path().filename().string().starts_with("settings.json.corrupt-");
        // Each content gets its own TempDir, so the count starts from nothing each time.
        EXPECT_EQ(aside, 1);
        s.SetInt("width", 800);  // and the fresh file is written normally
        EXPECT_EQ(UserSettings((dir.path() / "settings.json").string()).GetInt("width"), 800);
    }
}

// A FIFO would wait for a writer for ever; it is named, left in place and never written.
TEST(UserSettings, APathThatIsNoFileIsLeftAloneAndTheSettingsStayInMemory) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.json";
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    UserSettings s(file.string());
    EXPECT_NE(s.Notice().find(file.string() + " is not a regular file"), std::string::npos) << s.Notice();
    s.SetInt("width", 900);
    EXPECT_EQ(s.GetInt("width"), 900);
    EXPECT_TRUE(fs::is_fifo(file));
    // The FIFO is the sole entry, so neither a renamed copy nor a temporary file was created
    // beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(UserSettings, AFolderThatCannotBeWrittenKeepsValuesInMemoryWithOneWarning) {
    TempDir dir;
    dir.Write("file", "x");
    // The parent is a regular file, so saving fails whatever the user's rights.
    UserSettings s((dir.path() / "file" / "settings.json").string());
    s.SetInt("width", 900);
    // Kept as a copy to compare with after the second failed save, which must not add to or
    // replace the warning.
    const std::string first = s.Notice();
    EXPECT_NE(first.find("cannot be saved"), std::string::npos) << first;
    s.SetInt("width", 901);
    EXPECT_EQ(s.GetInt("width"), 901);
    EXPECT_EQ(s.Notice(), first);
}

TEST(UserSettings, TheProcessWideSettingsStayInMemoryUntilOpened) {
    UserSettings::OpenInMemory().SetInt("x", 3);
    EXPECT_TRUE(UserSettings::Current().Path().empty());
    EXPECT_EQ(UserSettings::Current().GetInt("x"), 3);
    TempDir dir;
    UserSettings::Open(dir.str()).SetInt("x", 4);
    EXPECT_TRUE(fs::exists(dir.path() / "settings.json"));
    // Drops the file-backed object and starts empty: neither the 3 from the first memory object
    // nor the 4 saved in the file shows through.
    UserSettings::OpenInMemory();
    EXPECT_FALSE(UserSettings::Current().GetInt("x"));
}

}  // namespace
}  // namespace hh
