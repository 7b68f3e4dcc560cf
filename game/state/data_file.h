#pragma once
// Opening a data file of the game (assets/*.json): an object holding one list field
// and an optional "about" note. Every complaint is one line naming the file and the
// field, thrown as the caller's own error type.

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace hh {

namespace data_file {

// What the helpers below throw before the caller's type replaces it.
class DataFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The kind of a value as a message says it ("an array", "a string", ...).
const char* TypeName(const nlohmann::json& v);

// The whole text of `path`; `what` names the file in the complaint ("the truck file").
std::string ReadText(const std::string& path, const std::string& what);
// Parses `jsonText` (read from `fileName`) and returns its array field `listField`.
nlohmann::json ParseList(const std::string& jsonText, const std::string& fileName, const std::string& listField);

// The same two, throwing `Error` (constructed from the message) in place of DataFileError.
template <class Error>
std::string ReadTextOr(const std::string& path, const std::string& what) {
    try {
        return ReadText(path, what);
    } catch (const DataFileError& e) {
        throw Error(e.what());
    }
}
template <class Error>
nlohmann::json ParseListOr(const std::string& jsonText, const std::string& fileName, const std::string& listField) {
    try {
        return ParseList(jsonText, fileName, listField);
    } catch (const DataFileError& e) {
        throw Error(e.what());
    }
}

}  // namespace data_file
}  // namespace hh
