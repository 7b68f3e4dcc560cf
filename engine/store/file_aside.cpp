/*
 * Builds an unused path beside a file by adding a reason and the local time to its name; it
 * creates and renames nothing.
 */
#include "engine/store/file_aside.h"

#include <ctime>
#include <string>

namespace hh {

namespace fs = std::filesystem;

fs::path AsideName(const fs::path& file, const char* why) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path base = file;
    base += std::string(".") + why + "-" + stamp;
    fs::path candidate = base;
    std::error_code ec;
    // A failed existence check returns false, which ends the search with that name.
    for (int n = 2; fs::exists(candidate, ec); ++n) {
        candidate = base;
        candidate += "-" + std::to_string(n);
    }
    return candidate;
}

}  // namespace hh
