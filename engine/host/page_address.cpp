/*
 * Decides whether a page may be opened and builds the address to hand over. An https address is
 * checked as text and returned unchanged. Anything else must come down to a path, which is
 * resolved on disk, compared with the resolved installed folder and written back as an escaped
 * file URL. Each refusal goes through Refuse, which fills in the reason if the caller wants one.
 */
#include "engine/host/page_address.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace hh {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> Refuse(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return std::nullopt;
}

// `prefix` must be in lower case, since only `s` is lowered.
bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// A web address of printable ASCII with a host name after "https://".
bool IsPlainHttps(const std::string& page) {
    const std::string rest = page.substr(8);
    if (rest.empty() || rest[0] == '/' || rest[0] == '@' || rest[0] == ':') return false;
    for (char c : page) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || c == '"' || c == '\\' || c == '<' || c == '>' || c == '`') return false;
    }
    return true;
}

// "%41" and the like back to bytes; false on a broken escape.
bool PercentDecode(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        // The length test comes first so that a cut-off escape such as "%4" at the end is rejected
        // before its digits are read.
        if (i + 2 >= in.size() || !std::isxdigit(static_cast<unsigned char>(in[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(in[i + 2])))
            return false;
        out += static_cast<char>(std::stoi(in.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return true;
}

std::string FileUrl(const std::string& absolutePath) {
    static const char* kHex = "0123456789ABCDEF";
    std::string url = "file://";
    for (char c : absolutePath) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += c;
        } else {
            url += '%';
            // High four bits, then low four: a space (0x20) becomes "%20".
            url += kHex[u >> 4];
            url += kHex[u & 15];
        }
    }
    return url;
}

// Compares whole path components, so "/game2/a" is not inside "/game" as it would be with a text
// prefix. Both paths must already be canonical.
bool IsInside(const fs::path& file, const fs::path& folder) {
    auto f = file.begin();
    for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
        if (d->empty()) continue;  // a trailing separator
        if (f == file.end() || *f != *d) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> CheckedPageUrl(const std::string& page, const std::string& installedFolder,
                                          std::string* why) {
    if (page.empty()) return Refuse(why, "no page given");
    for (char c : page)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return Refuse(why, "control characters");

    if (StartsWithNoCase(page, "https://")) {
        if (!IsPlainHttps(page)) return Refuse(why, "not a plain https address");
        return page;
    }

    std::string path = page;
    if (StartsWithNoCase(page, "file:")) {
        std::string rest = page.substr(5);
        if (rest.rfind("//", 0) == 0) {
            rest = rest.substr(2);
            if (!rest.empty() && rest[0] != '/') {
                if (!StartsWithNoCase(rest, "localhost/")) return Refuse(why, "a file on another machine");
                // Drops 9 characters, not 10, to keep the slash: "localhost/a" becomes "/a".
                rest = rest.substr(9);
            }
        }
        if (!PercentDecode(rest, path)) return Refuse(why, "a broken file address");
    } else if (page.find(':') != std::string::npos && page.find(':') < page.find('/')) {
        return Refuse(why, "only https: pages and the game's own files are opened");
    }

    if (installedFolder.empty()) return Refuse(why, "no installed folder to open files from");
    std::error_code ec;
    // The root is resolved as well; if it were reached through a link, the resolved file would not
    // match it.
    const fs::path root = fs::canonical(installedFolder, ec);
    if (ec) return Refuse(why, "the installed folder is missing");
    fs::path candidate = fs::path(path);
    if (candidate.is_relative()) candidate = root / candidate;
    // canonical resolves ".." and links, so what is checked is the file really opened.
    const fs::path real = fs::canonical(candidate, ec);
    if (ec) return Refuse(why, "no such file");
    if (!fs::is_regular_file(real, ec)) return Refuse(why, "not a file");
    if (!IsInside(real, root)) return Refuse(why, "not one of the game's installed files");
    return FileUrl(real.string());
}

}  // namespace hh
