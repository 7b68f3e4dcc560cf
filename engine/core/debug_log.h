#pragma once
// The game's log. Every line is kept for tests to read. Two kinds go to stderr:
//   Write:  lines for developers, shown only when asked for (--verbose, or HH_DEBUG set
//           to anything but 0 or nothing);
//   Notice: lines the player must see (a damaged save kept aside, no sound), always.
// SetEcho(false) mutes both, for tests that expect odd input.

#include <string>
#include <vector>

namespace hh {

class DebugLog {
public:
    static void Write(const std::string& line);
    static void Notice(const std::string& line);
    static const std::vector<std::string>& Lines();
    static bool Contains(const std::string& line);
    static void Clear();
    static void SetEcho(bool toStderr);
    // Developer lines on stderr too (the notices are shown either way).
    static void SetVerbose(bool verbose);
    static bool Verbose();
};

}  // namespace hh
