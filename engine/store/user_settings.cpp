/*
 * Keeps the player's settings as one JSON object in memory and mirrors it to a file. FolderFor
 * picks the folder, Open builds the process-wide object there, and its constructor loads the file.
 * Getters read only the object in memory; a setter that really changes something updates it and
 * then rewrites the whole file through Save. Trouble with the file leads to a notice and play goes
 * on with the values in memory.
 */
#include "engine/store/user_settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/debug_log.h"
#include "engine/store/data_folder_keeper.h"
#include "engine/store/file_aside.h"
#include "engine/store/progress_store.h"
#include "engine/store/strict_json.h"

namespace hh {

namespace fs = std::filesystem;

namespace {

// Built on first use with no path, so Current works before Open. Open and OpenInMemory destroy the
// object held here, so a reference from an earlier Current must not be used after them.
std::unique_ptr<UserSettings>& Global() {
    static std::unique_ptr<UserSettings> settings = std::make_unique<UserSettings>();
    return settings;
}

// Writes `text` to `path` so that a crash leaves either the old file or the new one:
// a temporary beside it, flushed to disk, renamed over the old name, the folder synced.
bool WriteAtomically(const fs::path& path, const std::string& text, std::string* why) {
    // The temporary sits in the same folder because rename replaces a file in one step only within
    // one filesystem.
    fs::path tmp = path;
    tmp += ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *why = std::strerror(errno);
        return false;
    }
    // write may take fewer bytes than asked: if 60 of 100 go out, done is 60 and the next round
    // sends the remaining 40.
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            *why = std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename; otherwise a crash could leave the new name on an
    // empty or partial file.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        *why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        *why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // Makes the rename itself durable. The new file is already in place, so a folder that can't be
    // opened or synced does not turn the save into a failure.
    if (const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    KeepDataFolder();
    return true;
}

}  // namespace

std::string UserSettings::DefaultConfigDir() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return (fs::path(xdg) / "hitchhaul").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".config" / "hitchhaul").string();
    return {};
}

std::string UserSettings::FolderFor(const std::string& dataDir) {
    if (!dataDir.empty()) return dataDir;
    const std::string config = DefaultConfigDir();
    const std::string oldDir = ProgressStore::DefaultDataDir();
    if (config.empty()) return oldDir;
    if (oldDir.empty()) return config;
    const fs::path from = fs::path(oldDir) / kFileName, to = fs::path(config) / kFileName;
    std::error_code ec;
    // A file already in the config folder wins, and the old one is then left untouched.
    if (!fs::exists(from, ec) || fs::exists(to, ec)) return config;
    // Moved once: renamed where both are on one disk, else copied and then removed.
    fs::create_directories(config, ec);
    fs::rename(from, to, ec);
    if (!ec) return config;
    ec.clear();
    // The copy grows under another name, so an interrupted one is never taken for the finished
    // file by the exists check above.
    const fs::path part = to.string() + ".moving";
    if (fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec)) {
        fs::rename(part, to, ec);
        if (!ec) {
            // Removed only once the new file has its final name. If removal fails, the next start
            // finds the new file and uses it.
            fs::remove(from, ec);
            return config;
        }
    }
    fs::remove(part, ec);
    return oldDir;  // not movable: read where it is rather than lose it
}

UserSettings& UserSettings::Current() { return *Global(); }

UserSettings& UserSettings::Open(const std::string& dataDir) {
    if (dataDir.empty()) return OpenInMemory();
    Global() = std::make_unique<UserSettings>((fs::path(dataDir) / kFileName).string());
    return *Global();
}

UserSettings& UserSettings::OpenInMemory() {
    Global() = std::make_unique<UserSettings>();
    return *Global();
}

UserSettings::UserSettings(std::string file) : path_(std::move(file)) {
    if (!path_.empty()) Load();
}

// Leaves values_ as constructed unless the file parses to a JSON object; an empty file or a
// top-level array such as [1,2] is moved aside.
void UserSettings::Load() {
    std::error_code ec;
    const fs::file_status st = fs::status(path_, ec);
    if (!fs::exists(st)) return;
    if (!fs::is_regular_file(st)) {
        // A FIFO or a device would hold the start up for ever, and writing would put a
        // file in its place: the settings stay in memory.
        Warn("Settings file " + path_ + " is not a regular file; it was left as it is and the default "
             "settings are used until the game closes.");
        inMemoryOnly_ = true;
        return;
    }
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Nested deeper than any settings the game writes is garbage too: writing such a
    // value back out would recurse once a level.
    nlohmann::json parsed = ParseJsonWithinDepth(text.str());
    if (parsed.is_object()) {
        values_ = std::move(parsed);
        return;
    }
    // Not ours or damaged: keep it for the player and start from the defaults.
    const fs::path aside = AsideName(path_);
    // Moved before anything is saved, since the next Save would replace the file under this name.
    fs::rename(path_, aside, ec);
    Warn("Settings file " + path_ + " could not be read" +
         (ec ? " (and could not be moved: " + ec.message() + ")" : "; it was kept as " + aside.string()) +
         "; the default settings are used.");
}

void UserSettings::Save() {
    if (path_.empty() || inMemoryOnly_) return;
    std::error_code ec;
    fs::create_directories(fs::path(path_).parent_path(), ec);
    std::string why;
    if (WriteAtomically(path_, values_.dump(2) + "\n", &why)) return;
    // Each later change tries the disk again, but only the first failure is reported.
    if (!warnedWrite_) {
        warnedWrite_ = true;
        Warn("Settings cannot be saved to " + path_ + " (" + why + "); changes last until the game closes.");
    }
}

void UserSettings::Warn(const std::string& line) {
    notice_ = line;
    DebugLog::Notice(line);
}

std::optional<std::string> UserSettings::GetString(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<int> UserSettings::GetInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (it->is_number_integer()) {
        const auto v = it->get<long long>();
        // Checked before narrowing: a stored 3000000000 reads as missing instead of wrapping to a
        // negative number.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(v);
    }
    return std::nullopt;
}

void UserSettings::SetString(std::string_view key, std::string value) {
    auto it = values_.find(key);
    // The type test comes first because get<std::string> throws on a non-string. An equal value
    // returns early and spares a disk write; a value of another type is replaced.
    if (it != values_.end() && it->is_string() && it->get<std::string>() == value) return;
    values_[std::string(key)] = std::move(value);
    Save();
}

void UserSettings::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    // Compared as long long, so a stored 4294967297 is not mistaken for 1, which it would become
    // if cut to 32 bits.
    if (it != values_.end() && it->is_number_integer() && it->get<long long>() == value) return;
    values_[std::string(key)] = value;
    Save();
}

void UserSettings::Remove(std::string_view key) {
    // erase returns how many entries went, so removing an absent key leaves the file alone.
    if (values_.erase(std::string(key)) > 0) Save();
}

}  // namespace hh
