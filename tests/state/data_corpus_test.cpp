// A fixed corpus of damaged data files, fed to every reader of the game's data files:
// each must give one clear error line that names the file, and never crash.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/asset_dir.h"
#include "engine/store/localization.h"
#include "engine/store/strict_json.h"
#include "game/menu/truck_catalog.h"
#include "game/scenes/mission_layout.h"
#include "store/temp_dir.h"

namespace hh {
namespace {

// One damaged input. It is given to every reader in turn, so its text need not resemble any
// particular data file.
struct Damage {
    const char* what;
    // A std::string rather than a C string, because one entry has a NUL byte in the middle. That
    // entry is built with its length of 12, which keeps the characters after the NUL.
    std::string text;
    const char* mustSay;  // part of the error; empty: valid JSON of a shape no reader takes
};

// The deep entries go far past the limit of 32 levels, with 100000 arrays and 5000 objects, enough
// to threaten the stack of a parser that recursed without a limit. The entries with an empty last
// field parse as JSON and can only be refused for their shape.
std::vector<Damage> Corpus() {
    return {
        {"empty", "", "not valid JSON"},
        {"only spaces", "  \n\t ", "not valid JSON"},
        {"truncated", "{\"missions\": [ {\"spawn\": [1, 2", "not valid JSON"},
        {"truncated string", "{\"a\": \"unfinished", "not valid JSON"},
        {"wrong top type", "[1, 2, 3]", ""},
        {"a number at the top", "42", ""},
        {"number overflow", "{\"a\": 1e400}", "not valid JSON"},
        {"negative overflow", "{\"a\": -1e400}", "not valid JSON"},
        {"duplicate key", "{\"a\": 1, \"a\": 2}", "the key \"a\" appears twice in one object"},
        {"nested duplicate key", "{\"b\": [{\"x\": 1, \"x\": 1}]}", "the key \"x\" appears twice"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 32 levels"},
        {"deep objects", [] {
             std::string s;
             for (int i = 0; i < 5000; ++i) s += "{\"a\":";
             return s + "1" + std::string(5000, '}');
         }(),
         "nested deeper than 32 levels"},
        {"invalid UTF-8", "{\"a\": \"\xff\xfe\xc3\"}", "not valid JSON"},
        {"NUL inside", std::string("{\"a\": \"x\0y\"}", 12), "not valid JSON"},
        {"trailing garbage", "{} {}", "not valid JSON"},
        {"comment", "{\"a\": 1 /* note */}", "not valid JSON"},
        {"wrong types", "{\"missions\": \"all of them\", \"trucks\": 7, \"Play\": 3}", ""},
    };
}

// Checks one reader's refusal: an exception whose message is one line starting with
// the file's name.
void ExpectNamedRefusal(const std::function<void()>& read, const std::string& file, const Damage& d) {
    try {
        read();
        // Reached only if the reader returned normally, which is the failure being looked for.
        ADD_FAILURE() << d.what << ": accepted by the reader of " << file;
    } catch (const std::exception& e) {
        const std::string message = e.what();
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(message.rfind(file + ": ", 0), 0u) << d.what << ": " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << d.what << ": " << message;
        // An empty mustSay is found in any message, so entries without a set wording pass this
        // line.
        EXPECT_NE(message.find(d.mustSay), std::string::npos) << d.what << ": " << message;
        // The file name is left out of the check, since a path may hold other characters. What
        // follows must be printable ASCII, so raw bytes from a damaged file must not reach the
        // message.
        for (unsigned char c : message.substr(file.size())) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << d.what;
    }
}

TEST(DataFileCorpus, EveryReaderRefusesEveryDamagedFileNamingIt) {
    hh::testing::TempDir lang;
    // Both shipped tables are copied, so the Chinese one stays sound and English.json is the only
    // file that can cause a refusal.
    for (const char* language : {"English", "Chinese"})
        std::filesystem::copy_file(AssetPath(std::string("lang/") + language + ".json"),
                                   lang.path() / (std::string(language) + ".json"));
    const std::string english = (lang.path() / "English.json").string();

    for (const Damage& d : Corpus()) {
        SCOPED_TRACE(d.what);
        // Valid JSON of the wrong shape is for the readers to refuse.
        if (*d.mustSay) ExpectNamedRefusal([&] { ParseStrictJson(d.text, "any.json"); }, "any.json", d);
        ExpectNamedRefusal([&] { ParseMissionLayouts(d.text, "missions.json"); }, "missions.json", d);
        ExpectNamedRefusal([&] { ParseTruckCatalog(d.text, "trucks.json"); }, "trucks.json", d);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // LoadTables reads it. Truncating removes the previous entry, and binary mode keeps the
        // bytes as they are.
        std::ofstream(english, std::ios::binary | std::ios::trunc) << d.text;
        // A new object for each entry, so no state is carried over from an earlier refusal.
        Localization texts;
        ExpectNamedRefusal([&] { texts.LoadTables(lang.str()); }, english, d);
    }
}

TEST(DataFileCorpus, AnEmptyInterfaceTextIsRefused) {
    hh::testing::TempDir lang;
    for (const char* language : {"English", "Chinese"})
        std::filesystem::copy_file(AssetPath(std::string("lang/") + language + ".json"),
                                   lang.path() / (std::string(language) + ".json"));
    nlohmann::json table = ParseStrictJson(lang.Read(lang.path() / "Chinese.json"), "Chinese.json");
    // Any key will do; taking the first avoids tying the test to a particular text.
    const std::string key = table.begin().key();
    // The file remains valid JSON with all its keys, so the refusal must come from the check of
    // the texts and not from the parser.
    table[key] = "";
    std::ofstream(lang.path() / "Chinese.json", std::ios::trunc) << table.dump();
    Localization texts;
    const Damage d{"empty text", "", "is an empty text"};
    ExpectNamedRefusal([&] { texts.LoadTables(lang.str()); }, (lang.path() / "Chinese.json").string(), d);
}

// The counterpart to the refusals: a reader that rejected everything would pass the tests above
// but fail here.
TEST(DataFileCorpus, SoundFilesStillRead) {
    EXPECT_NO_THROW(LoadMissionLayouts(MissionLayoutPath()));
    EXPECT_NO_THROW(LoadTruckCatalog(TruckCatalogPath()));
    // The number 1e300 still fits a double, unlike the 1e400 of the corpus, and the three bytes
    // are one valid UTF-8 character.
    EXPECT_EQ(ParseStrictJson("{\"a\": [1, {\"b\": \"\xe4\xb8\xad\"}], \"c\": 1e300}", "ok.json")["a"][1]["b"],
              "\xe4\xb8\xad");
}

}  // namespace
}  // namespace hh
