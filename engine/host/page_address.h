#pragma once
// Which pages the game may open for the player, and the address handed to the
// platform for each: an https: address as given, or a file installed with the game
// (a path inside the installed folder, or a file: address of one) as a file:/// URL.
// Everything else is refused: other schemes (http:, javascript:, mailto:, custom app
// links), files outside the installed folder (also through "..", or a link leading
// out), missing files, and text with spaces or control characters.

#include <optional>
#include <string>

namespace hh {

// The address to open for `page`, or nullopt with the reason in `why`. A relative path
// is taken inside `installedFolder`; an empty folder allows no file at all.
std::optional<std::string> CheckedPageUrl(const std::string& page, const std::string& installedFolder,
                                          std::string* why = nullptr);

}  // namespace hh
