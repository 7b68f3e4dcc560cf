#pragma once
// One copy of the game per data folder. Two copies writing one save would each keep
// their own balance and overwrite the other's, so the program takes an advisory lock
// (flock) on "hitchhaul.lock" in the folder before it opens anything there. The kernel
// drops the lock when the process ends, however it ends, so a killed game never leaves
// a stale lock behind.

#include <string>

namespace hh {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "hitchhaul.lock";

    // Takes the lock of `dataDir` (made if missing). A folder where no lock file can be
    // made (read-only) is not locked and not refused: nothing will be written there. In
    // a folder that can be written, a lock file that cannot be opened for writing is
    // refused: without the lock two copies could share the save.
    explicit DataFolderLock(const std::string& dataDir);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    // Another process holds the folder; `Holder()` is its process id, or 0 if unknown.
    bool HeldByAnother() const { return busy_; }
    long Holder() const { return holder_; }
    // Why this copy must not start, in one line (empty when it may): the folder is
    // held by another copy (named by its process id where known), or cannot be locked.
    std::string Refusal() const;
    const std::string& Path() const { return path_; }

private:
    int fd_ = -1;
    bool busy_ = false;
    long holder_ = 0;
    std::string unopenable_;  // why the lock file cannot be opened for writing
    std::string dir_;
    std::string path_;
};

}  // namespace hh
