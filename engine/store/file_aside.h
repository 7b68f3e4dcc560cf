#pragma once
// Naming a damaged file that is kept aside rather than overwritten, so whatever the
// player had can still be recovered by hand.

#include <filesystem>

namespace hh {

// "<file>.corrupt-20261223-031500", with "-2", "-3"... if that name is taken; `why`
// replaces "corrupt" (a backup the player asked for is "backup").
std::filesystem::path AsideName(const std::filesystem::path& file, const char* why = "corrupt");

}  // namespace hh
