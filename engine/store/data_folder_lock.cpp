#include "engine/store/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hh {

namespace {

// The process holding a flock on the file behind `fd`, from the kernel's own list of
// locks; 0 when none is listed.
long HolderFromKernel(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return 0;
    char device[64];
    std::snprintf(device, sizeof device, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        // "1: FLOCK  ADVISORY  WRITE 12345 08:01:131090 0 EOF"
        std::istringstream fields(line);
        std::string number, kind, advisory, mode, file;
        long pid = 0;
        if (fields >> number >> kind >> advisory >> mode >> pid >> file && kind == "FLOCK" && file == device &&
            pid > 0)
            return pid;
    }
    return 0;
}

// The holder as it wrote itself into the file, else as the kernel lists it.
long FindHolder(int fd) {
    char buf[32] = {};
    if (::pread(fd, buf, sizeof buf - 1, 0) > 0)
        if (const long pid = std::strtol(buf, nullptr, 10); pid > 0) return pid;
    return HolderFromKernel(fd);
}

}  // namespace

DataFolderLock::DataFolderLock(const std::string& dataDir) : dir_(dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    path_ = (std::filesystem::path(dataDir) / kFileName).string();
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A folder the game cannot write is only read, and needs no lock. In one it can
        // write, a lock file it cannot open (another user's, unreadable, not a file)
        // would let two copies share the save unseen: that is refused.
        if (::access(dataDir.c_str(), W_OK) != 0) return;
        unopenable_ = std::strerror(errno);
        fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) != 0 &&
            errno == EWOULDBLOCK) {
            busy_ = true;
            holder_ = FindHolder(fd);
        }
        ::close(fd);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        busy_ = errno == EWOULDBLOCK;
        if (busy_) holder_ = FindHolder(fd);
        else unopenable_ = std::strerror(errno);
        ::close(fd);
        return;
    }
    fd_ = fd;
    // The holder's process id, for the message the next copy shows.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, pid.data(), pid.size(), 0) < 0) {
        // Only a courtesy for the message; the lock holds without it.
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

std::string DataFolderLock::Refusal() const {
    if (busy_) {
        const std::string who = holder_ ? " (process " + std::to_string(holder_) + ")" : "";
        return "the game is already running with the data folder " + dir_ + who +
               "; close that copy first, or give this one another --data-dir";
    }
    if (!unopenable_.empty())
        return "the data folder " + dir_ + " cannot be locked: " + path_ + " cannot be opened for writing (" +
               unopenable_ + "); remove that file or give it back to your user, or give another --data-dir";
    return {};
}

}  // namespace hh
