#pragma once
// What the desktop game answers the notice widgets. The desktop game has no online
// account, so by default:
//   PrivacyPolicy    the privacy statement shipped with the game, in the interface
//                    language (assets/privacy/<language>.html)
//   AccountDeletion  "local": erase the progress kept on this computer
//   ServiceEmail, MoreGames, RateUs   "-1" (hidden)
// The user settings file (settings.json in the data folder) overrides any of them
// with a string under "host.<question>", e.g.
//   { "host.ServiceEmail": "help@example.org", "host.RateUs": "https://example.org/hh",
//     "host.AccountDeletion": "-1" }
// Whatever the file says, pages still pass HostBridge::OpenPage's checks.

#include <optional>
#include <string>

namespace hh {

class DesktopHost;

inline constexpr const char* kHostSettingPrefix = "host.";

std::optional<std::string> DesktopNoticeAnswer(const std::string& question);

// Points the desktop host at these answers and at the game's installed files.
void InstallDesktopNoticeAnswers(DesktopHost& host);

}  // namespace hh
