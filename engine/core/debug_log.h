#pragma once
// The debug log: lines the game writes for developers. Lines go to stderr (unless
// muted) and stay readable for tests.

#include <string>
#include <vector>

namespace hh {

class DebugLog {
public:
    static void Write(const std::string& line);
    static const std::vector<std::string>& Lines();
    static bool Contains(const std::string& line);
    static void Clear();
    static void SetEcho(bool toStderr);
};

}  // namespace hh
