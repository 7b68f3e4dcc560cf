#include "engine/store/strict_json.h"

#include <set>
#include <vector>

namespace hh {

using nlohmann::json;

namespace {

// The parser's own words, with any byte of the damaged text it quotes made printable.
std::string Printable(const char* what) {
    std::string out;
    for (const char* c = what; *c; ++c) {
        const unsigned char b = static_cast<unsigned char>(*c);
        out += (b < 0x20 || b >= 0x7f) ? '?' : *c;
    }
    return out;
}

}  // namespace

json ParseStrictJson(const std::string& text, const std::string& fileName) {
    // The keys met so far in each open object; a null entry for an open array.
    std::vector<std::set<std::string>> open;
    std::vector<bool> isObject;
    std::string fault;
    auto check = [&](int depth, json::parse_event_t event, json& parsed) {
        if (!fault.empty()) return false;
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                if (depth >= kMaxJsonDepth) {
                    fault = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
                    throw StrictJsonError(fileName + ": " + fault);
                }
                open.emplace_back();
                isObject.push_back(event == json::parse_event_t::object_start);
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                if (!open.empty()) {
                    open.pop_back();
                    isObject.pop_back();
                }
                break;
            case json::parse_event_t::key:
                if (!open.empty() && isObject.back() && !open.back().insert(parsed.get<std::string>()).second) {
                    fault = "the key \"" + parsed.get<std::string>() + "\" appears twice in one object";
                    throw StrictJsonError(fileName + ": " + fault);
                }
                break;
            case json::parse_event_t::value: break;
        }
        return true;
    };
    try {
        return json::parse(text, check);
    } catch (const StrictJsonError&) {
        throw;
    } catch (const json::exception& e) {
        // Grammar faults, and numbers out of range (1e400), which are not parse errors.
        throw StrictJsonError(fileName + ": not valid JSON (" + Printable(e.what()) + ")");
    }
}

json ParseJsonWithinDepth(const std::string& text) {
    bool tooDeep = false;
    auto check = [&](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth)
            tooDeep = true;
        // Refusing the value is not enough: the parser would still walk every level.
        if (tooDeep) throw StrictJsonError("nested too deep");
        return true;
    };
    try {
        return json::parse(text, check);
    } catch (const std::exception&) {
        return json(json::value_t::discarded);
    }
}

}  // namespace hh
