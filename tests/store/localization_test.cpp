/*
 * Checks the choice of language and the loading of the text tables. The choice is kept as a text
 * setting in a ProgressStore, handed over as a raw pointer, so each test declares the store first
 * and it is destroyed last. The table tests write English.json and Chinese.json into a temporary
 * folder and expect LoadTables to throw an error naming the file and entry at fault.
 */
#include "engine/store/localization.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/store/progress_store.h"
#include "game/state/game_texts.h"
#include "store/temp_dir.h"

namespace hh {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using testing::TempDir;

TEST(LocalizationTest, OffersEnglishAndChineseOnly) {
    auto store = ProgressStore::InMemory();
    Localization loc(store.get());
    for (const char* name : {"English", "Chinese"}) EXPECT_TRUE(loc.IsOffered(name)) << name;
    // Names must match exactly: a small first letter or a trailing space is enough to be refused.
    for (const char* name : {"chinese", "French", "", "Chinese "}) EXPECT_FALSE(loc.IsOffered(name)) << name;
    EXPECT_EQ(loc.Current(), "English");
    // A refused name returns false and leaves the current choice as it was.
    EXPECT_FALSE(loc.SetCurrent("French"));
    EXPECT_EQ(loc.Current(), "English");
}

TEST(LocalizationTest, CurrentLanguagePersistsOutsideTheProgressKeys) {
    TempDir dir;
    {
        // The inner block closes this store, so the one opened next has to read the language from
        // disk.
        auto store = ProgressStore::OpenAt(dir.str());
        Localization loc(store.get());
        EXPECT_TRUE(loc.SetCurrent("Chinese"));
    }
    auto store = ProgressStore::OpenAt(dir.str());
    Localization loc(store.get());
    // Only the language name is saved; each new Localization needs its texts loaded again, and
    // loading must not change the stored choice.
    LoadGameTexts(loc);
    EXPECT_EQ(loc.Current(), "Chinese");
    EXPECT_EQ(loc.Get("mission_complete"), "任务完成");
    // Read as a progress number, the setting's name gives 0, like any key that is absent.
    EXPECT_EQ(store->GetInt(Localization::kSettingName), 0);
}

TEST(LocalizationTest, UnknownStoredLanguageReadsAsEnglish) {
    auto store = ProgressStore::InMemory();
    // Written straight into the store because SetCurrent would refuse the name; the check on
    // reading is what is tested here.
    store->SetSetting(Localization::kSettingName, "Klingon");
    EXPECT_EQ(Localization(store.get()).Current(), "English");
}

TEST(LocalizationTest, ShippedTablesCoverTheGameplayScreens) {
    auto store = ProgressStore::InMemory();
    Localization loc(store.get());
    ASSERT_NO_THROW(LoadGameTexts(loc));
    struct Text {
        const char* key;
        const char* english;
        const char* chinese;
    };
    const Text texts[] = {
        {"mission_complete", "Mission Complete", "任务完成"},
        {"mission_failed", "Mission Failed", "任务失败"},
        {"reward", "Reward", "奖励"},
        {"next", "Next", "下一关"},
        {"restart", "Restart", "重新开始"},
        {"objective", "Deliver the trailer to the parking zone", "把拖车送到停车区"},
        {"owned", "Owned", "已拥有"},
        {"tutorial_pick", "Pick up a trailer at the red point", "从红点挑选拖车"},
    };
    for (const auto& t : texts) EXPECT_EQ(loc.Get(t.key), t.english) << t.key;
    // No reload follows, so both tables must be in memory at once.
    loc.SetCurrent("Chinese");
    for (const auto& t : texts) EXPECT_EQ(loc.Get(t.key), t.chinese) << t.key;
    // Get returns the key itself when there is no text for it, so an answer that differs from the
    // key proves the entry exists.
    for (const char* key : {"menu", "pause", "time", "sound_on", "sound_off", "hitch_hint"})
        EXPECT_NE(loc.Get(key), key) << key;
    EXPECT_EQ(loc.Get("no_such_text"), "no_such_text");
}

// One faulty Chinese table beside a sound English one. The error must contain every one of
// messageParts, and `what` also becomes the test's name, so it may hold only letters, digits and
// underscores.
struct BadTable {
    const char* what;
    const char* chinese;  // content of Chinese.json; nullptr: the file is missing
    std::vector<std::string> messageParts;
};

class BadTableTest : public ::testing::TestWithParam<BadTable> {};

TEST_P(BadTableTest, IsRefusedWithTheFileAndEntryNamed) {
    TempDir dir;
    // These two keys are what the Chinese table is measured against; the KeyMissing row fails for
    // lacking "menu".
    dir.Write("English.json", R"({"next": "Next", "menu": "Menu"})");
    if (GetParam().chinese) dir.Write("Chinese.json", GetParam().chinese);
    auto store = ProgressStore::InMemory();
    Localization loc(store.get());
    try {
        loc.LoadTables(dir.str());
        FAIL() << "a bad table was accepted";
    } catch (const LocalizationError& e) {
        EXPECT_THAT(e.what(), HasSubstr((dir.path() / "Chinese.json").string()));
        for (const auto& part : GetParam().messageParts) EXPECT_THAT(e.what(), HasSubstr(part));
    }
    // The English table was sound, yet it is not kept either: a failed load leaves no tables.
    EXPECT_FALSE(loc.HasTables());
}

INSTANTIATE_TEST_SUITE_P(
    Tables, BadTableTest,
    ::testing::Values(BadTable{"Missing", nullptr, {"cannot open"}},
                      BadTable{"NotJson", "next = 下一关", {"not valid JSON"}},
                      BadTable{"NotAnObject", R"(["下一关", "菜单"])", {"object", "array"}},
                      BadTable{"NumberEntry", R"({"next": "下一关", "menu": 3})", {"\"menu\"", "number"}},
                      BadTable{"NestedEntry", R"({"next": {"text": "下一关"}, "menu": "菜单"})",
                               {"\"next\"", "object"}},
                      BadTable{"KeyMissing", R"({"next": "下一关"})", {"\"menu\"", "missing"}}),
    [](const auto& info) { return std::string(info.param.what); });

// A table short of a key is named, whichever language it is; a key spelt differently in
// the two names both files and both spellings.
TEST(Localization, AKeyInOneTableOnlyNamesTheTableAtFault) {
    struct Case {
        const char* english;
        const char* chinese;
        const char* blamed;  // the file the message starts with
        std::vector<std::string> parts;
    };
    // In the last case "mneu" is only in the English table and "menu" only in the Chinese one. The
    // two strays are reported together as one misspelling, blamed on English.json, not as a
    // missing key.
    const Case cases[] = {
        {R"({"next": "Next"})", R"({"next": "下一关", "menu": "菜单"})", "English.json", {"\"menu\" is missing"}},
        {R"({"next": "Next", "menu": "Menu"})", R"({"menu": "菜单"})", "Chinese.json", {"\"next\" is missing"}},
        {R"({"next": "Next", "mneu": "Menu"})", R"({"next": "下一关", "menu": "菜单"})", "English.json",
         {"\"mneu\"", "\"menu\"", "Chinese.json", "misspelt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        TempDir dir;
        dir.Write("English.json", c.english);
        dir.Write("Chinese.json", c.chinese);
        auto store = ProgressStore::InMemory();
        Localization loc(store.get());
        try {
            loc.LoadTables(dir.str());
            // FAIL would return from the test and skip the remaining cases; this records the
            // failure and goes on.
            ADD_FAILURE() << "accepted";
        } catch (const LocalizationError& e) {
            const std::string message = e.what();
            // rfind from position 0 matches only at the very start. A plain search could not tell
            // which file is blamed, since the misspelling message names both.
            EXPECT_EQ(message.rfind((dir.path() / c.blamed).string() + ": ", 0), 0u) << message;
            for (const auto& part : c.parts) EXPECT_THAT(message, HasSubstr(part));
        }
    }
}

}  // namespace
}  // namespace hh
