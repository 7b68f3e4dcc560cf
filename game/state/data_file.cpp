/*
 * Reads a data file and extracts its single list, turning parse and structure errors into
 * DataFileError messages that start with the file. ReadText supplies the text and ParseList checks
 * it from the outside in: valid JSON, an object, known fields, then the list itself.
 */
#include "game/state/data_file.h"

#include <fstream>
#include <sstream>

#include "engine/store/strict_json.h"

namespace hh::data_file {

using nlohmann::json;

const char* TypeName(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        case json::value_t::number_float: return "a fractional number";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        default: return "something else";
    }
}

std::string ReadText(const std::string& path, const std::string& what) {
    // Binary mode keeps the bytes as stored, with no line-ending translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataFileError(path + ": cannot open " + what);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

json ParseList(const std::string& jsonText, const std::string& fileName, const std::string& listField) {
    json doc;
    try {
        doc = ParseStrictJson(jsonText, fileName);
    } catch (const StrictJsonError& e) {
        throw DataFileError(e.what());
    }
    if (!doc.is_object()) throw DataFileError(fileName + ": expected an object with \"" + listField + "\"");
    // Runs before the missing-list check, so a misspelt list name is reported as an unknown field
    // rather than as a missing list.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != listField && it.key() != "about")
            throw DataFileError(fileName + ": " + it.key() + ": unknown field");
    auto list = doc.find(listField);
    if (list == doc.end()) throw DataFileError(fileName + ": " + listField + ": missing");
    if (!list->is_array())
        throw DataFileError(fileName + ": " + listField + ": expected an array, found " + TypeName(*list));
    // The list is moved out of the local document, which saves copying it.
    return std::move(*list);
}

}  // namespace hh::data_file
