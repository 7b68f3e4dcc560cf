/*
 * Keeps log lines in one process-wide state, created on first use, and echoes them to stderr. Both
 * kinds of line are stored before the echo settings are looked at, so muting never hides a line
 * from Lines or Contains.
 */
#include "engine/core/debug_log.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string_view>

namespace hh {

namespace {
bool DebugAskedFor() {
    const char* env = std::getenv("HH_DEBUG");
    return env && *env && std::string_view(env) != "0";
}
struct LogState {
    std::vector<std::string> lines;
    bool echo = true;
    // HH_DEBUG is read once, when the state is created; SetVerbose replaces the answer later.
    bool verbose = DebugAskedFor();
};
LogState& State() {
    static LogState s;
    return s;
}
// Tests read recent lines; a long demo run must not grow without bound.
constexpr size_t kMaxLines = 10000;

void Keep(LogState& s, const std::string& line) {
    // At 10000 lines the oldest 5000 go, leaving 5001 after the push; dropping half at once keeps
    // the costly front erase rare.
    if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
    s.lines.push_back(line);
}
}  // namespace

void DebugLog::Write(const std::string& line) {
    auto& s = State();
    Keep(s, line);
    if (s.echo && s.verbose) std::cerr << line << '\n';
}

void DebugLog::Notice(const std::string& line) {
    auto& s = State();
    Keep(s, line);
    if (s.echo) std::cerr << "hitchhaul: " << line << '\n';
}

const std::vector<std::string>& DebugLog::Lines() { return State().lines; }

bool DebugLog::Contains(const std::string& line) {
    const auto& l = State().lines;
    // Matches a whole line, not part of one; notices are stored without their "hitchhaul: "
    // prefix.
    return std::find(l.begin(), l.end(), line) != l.end();
}

void DebugLog::Clear() { State().lines.clear(); }

void DebugLog::SetEcho(bool toStderr) { State().echo = toStderr; }

void DebugLog::SetVerbose(bool verbose) { State().verbose = verbose; }

bool DebugLog::Verbose() { return State().verbose; }

}  // namespace hh
