#pragma once
// Parsing the game's JSON data files strictly: every fault is one line naming the
// file, never a crash and never a silent pick.
//
// Besides what the JSON grammar refuses (truncated text, invalid UTF-8), a data file
// is refused when it has a number too large to hold (1e400), a key twice in one object
// (which of the two would win is a guess), or objects and arrays nested deeper than a
// data file of the game ever needs.

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace hh {

class StrictJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kMaxJsonDepth = 32;

// The document in `text`, read from `fileName`. Throws StrictJsonError, its message
// starting with "<fileName>: ".
nlohmann::json ParseStrictJson(const std::string& text, const std::string& fileName);

// The document in `text` when it is valid JSON nested no deeper than kMaxJsonDepth,
// else a discarded value (is_discarded()). For files the game writes itself (the
// settings), where a key twice is read as before, the later one winning.
nlohmann::json ParseJsonWithinDepth(const std::string& text);

}  // namespace hh
