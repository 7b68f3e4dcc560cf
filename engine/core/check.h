#pragma once
// Fail-soft checks of a contract, made once where data enters (a collider's shape
// data, a material's texture name, a component's layout setting). A broken one is a
// bug in an asset or a layout: in a debug build it stops the program at the check, so
// the developer sees it where it happened; in a release build it writes its line to
// the debug log and the caller goes on with a safe value. The message is built only
// when the check fails.
//
//   if (!HH_CHECK(points.size() >= 4, "physics: convex hull of " + name + " needs at least 4 points"))
//       return nullptr;  // no shape: the object is not solid
//
// A test that feeds broken data on purpose holds a CheckFailuresAllowed while it does,
// so a debug build logs and goes on as a release one does.

#include <string>

namespace hh {

// Writes `message` to the debug log; in a debug build it then stops the program,
// naming the place, unless a CheckFailuresAllowed is held.
void CheckFailed(const std::string& message, const char* file, int line);

// While one exists, failed checks only log, in every build.
class CheckFailuresAllowed {
public:
    CheckFailuresAllowed();
    ~CheckFailuresAllowed();
    CheckFailuresAllowed(const CheckFailuresAllowed&) = delete;
    CheckFailuresAllowed& operator=(const CheckFailuresAllowed&) = delete;
};

}  // namespace hh

// True when `cond` holds; otherwise reports `message` (see CheckFailed) and reads false.
#define HH_CHECK(cond, message) \
    (static_cast<bool>(cond) ? true : (::hh::CheckFailed((message), __FILE__, __LINE__), false))
