/*
 * Logs a failed check in every build; without NDEBUG it also prints the place and aborts.
 */
#include "engine/core/check.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/debug_log.h"

namespace hh {
namespace {

// A count, not a flag, so nested holders keep failures allowed until the last one is destroyed.
int g_allowed = 0;  // CheckFailuresAllowed alive

}  // namespace

void CheckFailed(const std::string& message, const char* file, int line) {
    DebugLog::Write(message);
#ifndef NDEBUG
    if (g_allowed == 0) {
        std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, message.c_str());
        std::abort();
    }
#else
    (void)file;
    (void)line;
#endif
}

CheckFailuresAllowed::CheckFailuresAllowed() { ++g_allowed; }

CheckFailuresAllowed::~CheckFailuresAllowed() { --g_allowed; }

}  // namespace hh
