// The game's rooms include one another only downwards, as game/rooms.txt lays them out.
// The check reads the sources as text, so it holds for headers that no test compiles too.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct RoomTable {
    std::vector<std::string> order;                      // from the ground up
    std::map<std::string, std::set<std::string>> mayUse;  // room -> rooms it may include
    std::vector<std::string> errors;                     // the table's own faults
};

RoomTable ReadTable(const fs::path& file) {
    RoomTable table;
    std::ifstream in(file);
    if (!in) {
        table.errors.push_back("cannot read " + file.string());
        return table;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string room;
        if (!(words >> room)) continue;
        std::set<std::string>& uses = table.mayUse[room];
        for (std::string below; words >> below;) {
            if (std::find(table.order.begin(), table.order.end(), below) == table.order.end())
                table.errors.push_back(room + " may include " + below + ", which is not listed below it");
            uses.insert(below);
        }
        table.order.push_back(room);
    }
    return table;
}

// Every include of one room by another that the table does not allow, as
// "file:line includes game/<room>/...".
std::vector<std::string> UpwardIncludes(const fs::path& gameDir, const RoomTable& table) {
    static const std::regex include(R"(^\s*#\s*include\s*"game/([a-z_]+)/)");
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(gameDir)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
        const std::string room = fs::relative(path, gameDir).begin()->string();
        const auto uses = table.mayUse.find(room);
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include) || match[1] == room) continue;
            if (uses == table.mayUse.end() || !uses->second.contains(match[1].str()))
                found.push_back(fs::relative(path, gameDir.parent_path()).string() + ":" + std::to_string(number) +
                                " includes game/" + match[1].str() + "/");
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += "  " + l + "\n";
    return all;
}

const fs::path kSource = fs::path(HH_TEST_DATA_DIR).parent_path().parent_path();

TEST(RoomIncludes, EveryIncludeBetweenRoomsGoesDownTheTable) {
    const RoomTable table = ReadTable(kSource / "game" / "rooms.txt");
    ASSERT_TRUE(table.errors.empty()) << Lines(table.errors);
    const std::vector<std::string> upward = UpwardIncludes(kSource / "game", table);
    EXPECT_TRUE(upward.empty()) << "includes the room table does not allow:\n" << Lines(upward);
}

TEST(RoomIncludes, EveryFolderOfTheGameIsARoomOfTheTable) {
    const RoomTable table = ReadTable(kSource / "game" / "rooms.txt");
    for (const auto& entry : fs::directory_iterator(kSource / "game")) {
        if (!entry.is_directory()) continue;
        const std::string room = entry.path().filename().string();
        EXPECT_TRUE(table.mayUse.contains(room)) << "game/" << room << " is not placed in game/rooms.txt";
    }
}

// The checker on a tree of its own: a lower room reaching up is caught, the same include
// the other way round is not, and a table naming a room above itself is refused.
TEST(RoomIncludes, TheCheckCatchesARoomReachingUp) {
    const fs::path dir = fs::temp_directory_path() / ("hh_rooms_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(dir);
    fs::create_directories(dir / "game" / "low");
    fs::create_directories(dir / "game" / "high");
    std::ofstream(dir / "game" / "rooms.txt") << "low\nhigh  low   # high may use low\n";
    std::ofstream(dir / "game" / "low" / "a.cpp") << "#include \"game/low/a.h\"\n\n#include \"game/high/b.h\"\n";
    std::ofstream(dir / "game" / "high" / "b.cpp") << "  #include \"game/low/a.h\"\n#include \"engine/core/scene.h\"\n";

    const RoomTable table = ReadTable(dir / "game" / "rooms.txt");
    EXPECT_TRUE(table.errors.empty()) << Lines(table.errors);
    EXPECT_EQ(UpwardIncludes(dir / "game", table), std::vector<std::string>{"game/low/a.cpp:3 includes game/high/"});

    std::ofstream(dir / "game" / "rooms.txt") << "low  high\nhigh\n";
    EXPECT_EQ(ReadTable(dir / "game" / "rooms.txt").errors.size(), 1u);
    fs::remove_all(dir);
}

}  // namespace
