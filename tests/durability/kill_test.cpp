// The game killed at random moments must leave a save that some whole prefix of its
// steps reaches: never half a first run, half a delivery or half a purchase.
//
// A reference run plays a fixed list of steps (each one start of the real program)
// on a scratch folder and records the save after each. Every trial then starts from
// the save before step k, starts step k, kills it with SIGKILL after a random delay,
// and checks the file: its integrity, and that it holds exactly the state before or
// after step k. HH_KILLS sets the number of kills (default 150).

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "store/temp_dir.h"

extern char** environ;

namespace hh {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using hh::testing::TempDir;

// The steps of the run: the first run's set-up, two deliveries, a purchase, a
// selection and a replayed delivery. Each starts at the main menu, whose start (the
// coin floor) may commit before the step's own write: a kill between the two leaves
// the save as the menu start alone leaves it, which the reference run records too.
const std::vector<std::vector<std::string>> kSteps = {
    {"--headless", "--demo"},
    {"--headless", "--autopilot", "--mission", "0"},
    {"--headless", "--autopilot", "--mission", "1"},
    {"--headless", "--buy", "2"},
    {"--headless", "--select", "2"},
    {"--headless", "--autopilot", "--mission", "0"},
};

// Starts the game with `args` on `dataDir`; its output goes to `log`. `env` replaces
// the environment when given.
pid_t Start(const std::vector<std::string>& args, const fs::path& dataDir, const fs::path& log,
            char** env = environ) {
    std::vector<std::string> all = {HH_GAME_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back("--data-dir");
    all.push_back(dataDir.string());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A program that could not be started (pid -1) is never signalled or waited for: as
// root, kill(-1) would end every process of the machine, and waitpid(-1) any child.
void KillNow(pid_t pid) {
    if (pid > 0) kill(pid, SIGKILL);
}

int WaitFor(pid_t pid) {
    if (pid <= 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The save as text: "ok" or the integrity problem, then every row with its type.
std::string SaveState(const fs::path& dataDir) {
    const fs::path file = dataDir / "progress.db";
    if (!fs::exists(file) || fs::file_size(file) == 0) return "no save";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open";
    }
    std::string state;
    auto collect = [&](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            state += std::string("[") + sqlite3_errmsg(db) + "]";
            return;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const unsigned char* t = sqlite3_column_text(stmt, c);
                state += t ? reinterpret_cast<const char*>(t) : "NULL";
                state += c + 1 < sqlite3_column_count(stmt) ? "=" : " ";
            }
        }
        sqlite3_finalize(stmt);
    };
    collect("PRAGMA integrity_check");
    // A program killed before its first commit leaves a file with no tables yet; a
    // save has both tables or neither.
    collect("SELECT 'tables', count(*) FROM sqlite_master WHERE name IN ('progress', 'settings')");
    if (state == "ok tables=0 ") {
        state = "no save";
    } else {
        collect("SELECT key, value, typeof(value) FROM progress ORDER BY key");
        collect("SELECT name, value FROM settings ORDER BY name");
    }
    sqlite3_close(db);
    // Empty tables hold no more than no file: both are a save before the first step.
    if (state == "ok tables=2 ") state = "no save";
    return state;
}

void CopyFolder(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    if (fs::exists(from))
        for (const auto& e : fs::directory_iterator(from)) fs::copy(e.path(), to / e.path().filename());
}

TEST(KillTest, EveryKillLeavesAStateAWholePrefixOfTheStepsReaches) {
    const char* env = std::getenv("HH_KILLS");
    const int kills = env ? std::atoi(env) : 150;
    TempDir scratch;

    // The reference run: the save before each step, and how long each step takes.
    std::vector<fs::path> before;  // before[k]: the folder before step k
    std::vector<std::string> states = {"no save"};
    std::vector<std::string> menuStarted;  // menuStarted[k]: before step k, after a menu start
    std::vector<double> seconds;
    const fs::path reference = scratch.path() / "reference";
    fs::create_directories(reference);
    for (size_t k = 0; k < kSteps.size(); ++k) {
        before.push_back(scratch.path() / ("before-" + std::to_string(k)));
        CopyFolder(reference, before.back());
        const fs::path started = scratch.path() / "menu-start";
        CopyFolder(reference, started);
        ASSERT_EQ(WaitFor(Start({"--headless", "--demo"}, started, scratch.path() / "menu-start.log")), 0);
        menuStarted.push_back(SaveState(started));
        const auto start = Clock::now();
        const fs::path log = scratch.path() / "reference.log";
        const int rc = WaitFor(Start(kSteps[k], reference, log));
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        ASSERT_EQ(rc, 0) << "step " << k << ": " << ReadFile(log);
        states.push_back(SaveState(reference));
        ASSERT_NE(states[k + 1], states[k]) << "step " << k << " changed nothing";
        ASSERT_EQ(states[k + 1].rfind("ok ", 0), 0u) << states[k + 1];
    }

    std::atomic<int> next{0}, killed{0}, finished{0}, failures{0};
    std::mutex reportLock;
    const int workers = 4;
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            std::mt19937 rng(20261223u + unsigned(w));
            const fs::path dir = scratch.path() / ("trial-" + std::to_string(w));
            const fs::path log = scratch.path() / ("trial-" + std::to_string(w) + ".log");
            while (next++ < kills) {
                const size_t k = rng() % kSteps.size();
                const auto delay = std::chrono::microseconds(
                    std::uniform_int_distribution<int64_t>(0, int64_t(seconds[k] * 1.1e6))(rng));
                CopyFolder(before[k], dir);
                const pid_t pid = Start(kSteps[k], dir, log);
                if (pid <= 0) {
                    failures++;
                    std::lock_guard<std::mutex> hold(reportLock);
                    ADD_FAILURE() << "step " << k << " could not be started";
                    continue;
                }
                std::this_thread::sleep_for(delay);
                KillNow(pid);
                const int rc = WaitFor(pid);
                (rc == 128 + SIGKILL ? killed : finished)++;
                const std::string found = SaveState(dir);
                if (found != states[k] && found != menuStarted[k] && found != states[k + 1]) {
                    failures++;
                    std::lock_guard<std::mutex> hold(reportLock);
                    ADD_FAILURE() << "killed in step " << k << " after " << delay.count() << " us: the save holds\n  "
                                  << found << "\nexpected\n  " << states[k] << "\nor\n  " << menuStarted[k] << "\nor\n  "
                                  << states[k + 1];
                }
            }
        });
    }
    for (std::thread& t : threads) t.join();
    std::printf("kill test: %d runs, %d killed, %d finished before the kill, %d failures\n", kills, killed.load(),
                finished.load(), failures.load());
    // Most kills land mid-step; on a machine busier during the reference run than during
    // the trials, the steps run faster than measured and more of them finish first, so
    // the floor asks only that a quarter of the runs be killed mid-step: enough for the
    // check of what a kill leaves to mean something.
    EXPECT_GT(killed.load(), kills / 4);
    EXPECT_EQ(failures.load(), 0);
}

// A second copy on the same folder is refused with a plain message and exit code 1;
// once the first is killed, the folder is free again.
TEST(KillTest, SecondCopyOnOneFolderIsRefusedAndAKilledCopyLeavesNoLock) {
    TempDir dir;
    const fs::path log = dir.path() / "first.log";
    const fs::path data = dir.path() / "data";
    const pid_t first = Start({"--headless", "--autopilot", "--all"}, data, log);
    ASSERT_GT(first, 0) << "the game could not be started";
    const fs::path lockFile = data / "hitchhaul.lock";
    for (int i = 0; i < 400 && ReadFile(lockFile).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(ReadFile(lockFile).empty()) << "the first copy never took the folder";

    const fs::path second = dir.path() / "second.log";
    EXPECT_EQ(WaitFor(Start({"--headless", "--demo"}, data, second)), 1);
    EXPECT_NE(ReadFile(second).find("hitchhaul: the game is already running with the data folder " + data.string() +
                                    " (process " + std::to_string(first) + ")"),
              std::string::npos)
        << ReadFile(second);

    KillNow(first);
    WaitFor(first);
    EXPECT_EQ(WaitFor(Start({"--headless", "--demo"}, data, second)), 0) << ReadFile(second);
}

// No display at all: a window run must say so and end, not run unseen holding the
// folder. (A copy that never ends is stopped after a minute, and the test fails.)
TEST(KillTest, AWindowRunWithNoDisplaySaysSoAndEnds) {
    TempDir dir;
    std::vector<std::string> kept;
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        if (!var.starts_with("DISPLAY=") && !var.starts_with("WAYLAND_DISPLAY=") && !var.starts_with("SDL_VIDEODRIVER="))
            kept.push_back(var);
    }
    std::vector<char*> env;
    for (std::string& v : kept) env.push_back(v.data());
    env.push_back(nullptr);
    const fs::path log = dir.path() / "window.log";
    const pid_t game = Start({"--mute"}, dir.path() / "data", log, env.data());
    ASSERT_GT(game, 0) << "the game could not be started";
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 600 && !ended; ++i) {
        ended = waitpid(game, &status, WNOHANG) == game;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!ended) {
        KillNow(game);
        WaitFor(game);
        FAIL() << "still running with no display: " << ReadFile(log);
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(ReadFile(log).find("hitchhaul: no display"), std::string::npos) << ReadFile(log);
}

}  // namespace
}  // namespace hh
