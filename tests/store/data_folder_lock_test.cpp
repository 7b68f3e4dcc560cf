// One copy of the game per data folder: a folder held by another copy, or one whose
// lock file cannot be opened, is refused in one line.

#include "engine/store/data_folder_lock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "store/temp_dir.h"

namespace hh {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// The lock as another user would find it, when the test runs as root (so file modes
// count): the refusal line, or "held" when it was taken.
std::string RefusalSeenByAnotherUser(const std::string& dir) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFd[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        DataFolderLock lock(dir);
        const std::string seen = lock.Held() ? "held" : lock.Refusal();
        if (write(pipeFd[1], seen.data(), seen.size()) < 0) _exit(4);
        _exit(0);
    }
    close(pipeFd[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = read(pipeFd[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    close(pipeFd[0]);
    waitpid(pid, nullptr, 0);
    return out;
}

TEST(DataFolderLock, ALockFileThatCannotBeOpenedInAWritableFolderIsRefused) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"another user's, unreadable",
         [](const fs::path& f) {
             std::ofstream(f) << "4242\n";
             // Only root can give it away; for anyone else chmod 0 alone makes it unreadable.
             [[maybe_unused]] const int given = chown(f.c_str(), 1, 1);
             chmod(f.c_str(), 0);
         }},
        {"a folder in its place", [](const fs::path& f) { fs::create_directory(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir dir;
        chmod(dir.path().c_str(), 0777);
        const fs::path file = dir.path() / DataFolderLock::kFileName;
        c.make(file);
        const std::string seen = RefusalSeenByAnotherUser(dir.str());
        EXPECT_THAT(seen, HasSubstr("the data folder " + dir.str() + " cannot be locked: " + file.string()));
        EXPECT_EQ(seen.find('\n'), std::string::npos);
    }
}

// The holder is named even before it has written its process id into the file.
TEST(DataFolderLock, AHeldFolderNamesTheProcessHoldingIt) {
    for (const bool pidWritten : {true, false}) {
        SCOPED_TRACE(pidWritten ? "process id in the file" : "empty file");
        testing::TempDir dir;
        const fs::path file = dir.path() / DataFolderLock::kFileName;
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t holder = fork();
        if (holder == 0) {
            const int fd = open(file.c_str(), O_RDWR | O_CREAT, 0644);
            flock(fd, LOCK_EX);
            if (pidWritten) {
                const std::string pid = std::to_string(getpid()) + "\n";
                if (write(fd, pid.data(), pid.size()) < 0) _exit(4);
            }
            if (write(ready[1], "x", 1) < 0) _exit(4);
            pause();
            _exit(0);
        }
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        {
            DataFolderLock lock(dir.str());
            EXPECT_FALSE(lock.Held());
            EXPECT_TRUE(lock.HeldByAnother());
            EXPECT_EQ(lock.Holder(), holder);
            EXPECT_THAT(lock.Refusal(), HasSubstr("already running with the data folder " + dir.str() +
                                                  " (process " + std::to_string(holder) + ")"));
        }
        kill(holder, SIGKILL);
        waitpid(holder, nullptr, 0);
        close(ready[0]);
        close(ready[1]);
        DataFolderLock after(dir.str());
        EXPECT_TRUE(after.Held());
        EXPECT_EQ(after.Refusal(), "");
    }
}

}  // namespace
}  // namespace hh
