/*
 * Keeps written lines in one function-local static buffer shared by all the calls, and copies each
 * new line to stderr while echo is on.
 */
#include "engine/core/debug_log.h"

#include <algorithm>
#include <iostream>

namespace hh {

namespace {
struct LogState {
    std::vector<std::string> lines;
    bool echo = true;
};
LogState& State() {
    static LogState s;
    return s;
}
// Tests read recent lines; a long demo run must not grow without bound.
constexpr size_t kMaxLines = 10000;
}  // namespace

void DebugLog::Write(const std::string& line) {
    auto& s = State();
    // At 10000 lines the oldest 5000 go in one erase, so the survivors are shifted once per 5000
    // writes, not on every write.
    if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
    s.lines.push_back(line);
    if (s.echo) std::cerr << line << '\n';
}

const std::vector<std::string>& DebugLog::Lines() { return State().lines; }

bool DebugLog::Contains(const std::string& line) {
    const auto& l = State().lines;
    return std::find(l.begin(), l.end(), line) != l.end();
}

void DebugLog::Clear() { State().lines.clear(); }

void DebugLog::SetEcho(bool toStderr) { State().echo = toStderr; }

}  // namespace hh
