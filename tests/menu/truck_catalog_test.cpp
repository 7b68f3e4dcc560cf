// The truck file: the shipped one, and one clear line for each kind of mistake.

#include "game/menu/truck_catalog.h"

#include <gtest/gtest.h>

#include <string>

namespace hh {
namespace {

// Six good entries; `entry3` replaces the third truck's entry.
std::string File(const std::string& entry3 = R"({ "template": "Voltrak3", "name": "C", "price": 300 })") {
    // The third entry is pasted in as raw text, so a case can pass a malformed entry, even a bare
    // string, while the other five stay good.
    return R"({ "trucks": [
        { "template": "Voltrak1", "name": "A", "price": 0 },
        { "template": "Voltrak2", "name": "B", "price": 200 },
        )" + entry3 + R"(,
        { "template": "Voltrak4", "name": "D", "price": 400 },
        { "template": "Voltrak5", "name": "E", "price": 500 },
        { "template": "Voltrak6", "name": "F", "price": 600 } ] })";
}

TEST(TruckCatalog, ShippedFileHasSixTrucksTheFirstFree) {
    const TruckCatalog& c = ShippedTruckCatalog();
    // Fatal on a wrong count, because the loop below indexes six entries.
    ASSERT_EQ(c.trucks.size(), 6u);
    EXPECT_EQ(c.trucks[0].price, 0);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(c.trucks[i].templateName, "Voltrak" + std::to_string(i + 1));
        EXPECT_FALSE(c.trucks[i].name.empty());
        if (i > 0) {
            // Strictly rising from a first price of 0, so two equal prices fail as well.
            EXPECT_GT(c.trucks[i].price, c.trucks[i - 1].price) << "dearer truck by truck";
        }
    }
    EXPECT_EQ(c.Prices().size(), 6u);
    EXPECT_EQ(c.Names()[2], c.trucks[2].name);
}

TEST(TruckCatalog, ReadsAGoodFile) {
    const TruckCatalog c = ParseTruckCatalog(File(), "trucks.json");
    // The 300 in the middle comes from the default third entry, so the order of the file is
    // checked along with its values.
    EXPECT_EQ(c.Prices(), (std::vector<int32_t>{0, 200, 300, 400, 500, 600}));
    EXPECT_EQ(c.Names(), (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
}

TEST(TruckCatalog, EachMistakeGetsOneLineNamingFileEntryAndField) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Entries are numbered from 1 in the messages. The misspelt "truck" is reported as an unknown
    // field, not as a missing "trucks". The price 4294967596 is 2^32 + 300: cut to 32 bits it
    // would read as an ordinary 300, so the range has to be checked on the wide value.
    const Case cases[] = {
        {"{ \"trucks\": [ ", "trucks.json: not valid JSON"},
        {"[]", "trucks.json: expected an object with \"trucks\""},
        {R"({ "truck": [] })", "trucks.json: truck: unknown field"},
        {R"({ "about": "x" })", "trucks.json: trucks: missing"},
        {R"({ "trucks": { } })", "trucks.json: trucks: expected an array, found an object"},
        {R"({ "trucks": [ { "template": "Voltrak1", "name": "A", "price": 0 } ] })",
         "trucks.json: trucks: expected 6 entries, found 1"},
        {File(R"("Voltrak3")"), "trucks.json: truck 3: entry: expected an object, found a string"},
        {File(R"({ "template": "Voltrak3", "name": "C" })"), "trucks.json: truck 3: price: missing"},
        {File(R"({ "template": "Voltrak3", "name": "C", "price": "300" })"),
         "trucks.json: truck 3: price: expected an integer, found a string"},
        {File(R"({ "template": "Voltrak3", "name": "C", "price": 300.5 })"),
         "trucks.json: truck 3: price: expected an integer, found a fractional number"},
        {File(R"({ "template": "Voltrak3", "name": "C", "price": -1 })"),
         "trucks.json: truck 3: price: -1 is outside 0..100000000"},
        {File(R"({ "template": "Voltrak3", "name": "C", "price": 4294967596 })"),
         "trucks.json: truck 3: price: 4294967596 is outside 0..100000000"},
        {File(R"({ "template": "Voltrak4", "name": "C", "price": 300 })"),
         "trucks.json: truck 3: template: \"Voltrak4\" where the garage expects \"Voltrak3\""},
        {File(R"({ "template": "Voltrak3", "name": "", "price": 300 })"), "trucks.json: truck 3: name: empty"},
        {File(R"({ "template": "Voltrak3", "name": 7, "price": 300 })"),
         "trucks.json: truck 3: name: expected a string, found an integer"},
        {File(R"({ "template": "Voltrak3", "name": "C", "price": 300, "speed": 9 })"),
         "trucks.json: truck 3: speed: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            ParseTruckCatalog(c.text, "trucks.json");
            // Reached only if the text was accepted. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const TruckCatalogError& e) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. It leaves room for detail after the expected words, as a JSON parser's own
            // explanation would need.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
            // The message must stay on one line, even when such detail follows.
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
        }
    }
}

TEST(TruckCatalog, AMissingFileSaysSo) {
    try {
        LoadTruckCatalog("/nonexistent/trucks.json");
        ADD_FAILURE() << "accepted";
    } catch (const TruckCatalogError& e) {
        // Compared in full, unlike the prefixes above. The path appears just as the caller gave
        // it.
        EXPECT_STREQ(e.what(), "/nonexistent/trucks.json: cannot open the truck file");
    }
}

}  // namespace
}  // namespace hh
