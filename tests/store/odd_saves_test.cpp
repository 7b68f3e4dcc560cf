// Saves in odd states: damaged values, batches cut short, folders that cannot be
// written, a disk that fills up during play.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>

#include "engine/core/debug_log.h"
#include "engine/store/progress_store.h"
#include "store/temp_dir.h"

namespace hh {
namespace {

using ::testing::HasSubstr;
using testing::TempDir;
namespace fs = std::filesystem;

void Exec(const fs::path& db, const std::string& sql) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(h);
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> Snapshot(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir.path())) files[e.path().filename()] = dir.Read(e.path());
    return files;
}

std::vector<fs::path> CopiesKept(const TempDir& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().starts_with("progress.db.corrupt-")) out.push_back(e.path());
    return out;
}

// Runs `body` in a child process, as an unprivileged user when the test runs as root
// (so file modes count). `body` returns an empty text when all is well, else what
// went wrong.
std::string InChild(const std::function<std::string()>& body, bool unprivileged = true) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFd[0]);
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        DebugLog::SetEcho(false);
        const std::string failure = body();
        if (!failure.empty() && write(pipeFd[1], failure.data(), failure.size()) < 0) _exit(4);
        _exit(failure.empty() ? 0 : 1);
    }
    close(pipeFd[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = read(pipeFd[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    close(pipeFd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return "child died: " + out;
    if (WEXITSTATUS(status) != 0 && out.empty()) return "child exit " + std::to_string(WEXITSTATUS(status));
    return out;
}

class OddSave : public ::testing::Test {
protected:
    void SetUp() override { DebugLog::Clear(); }
    fs::path Db() const { return dir.path() / ProgressStore::kFileName; }
    void MakeReadOnly() {
        for (const auto& e : fs::directory_iterator(dir.path())) chmod(e.path().c_str(), 0444);
        chmod(dir.path().c_str(), 0555);
    }
    void TearDown() override { chmod(dir.path().c_str(), 0700); }
    TempDir dir;
};

// A player who has made progress.
void SaveProgress(ProgressStore& store) {
    ProgressBatch batch(store);
    batch.SetInt("IAmRunningFirstTime", 6676);
    batch.SetInt("PlayerEarning", 48250);
    batch.SetInt("LevelLocked", 6);
    batch.SetInt("Voltrak2", 0);
    batch.Commit();
}

TEST_F(OddSave, DamagedValuesReadAsMissingWithACopyKeptAndOneNotice) {
    SaveProgress(*ProgressStore::OpenAt(dir.str()));
    Exec(Db(),
         "UPDATE progress SET value = '12abc' WHERE key = 'LevelLocked';"
         "INSERT INTO progress VALUES('Voltrak3', x'00ff'), ('Voltrak4', 1.5), ('Voltrak5', 9000000000),"
         "('Voltrak6', -9000000000)");
    const auto before = dir.Read(Db());

    auto store = ProgressStore::OpenAt(dir.str());
    ASSERT_FALSE(store->IsInMemory()) << store->Notice();
    for (const char* key : {"LevelLocked", "Voltrak3", "Voltrak4", "Voltrak5", "Voltrak6"}) {
        EXPECT_TRUE(store->IsDamaged(key)) << key;
        EXPECT_EQ(store->FindInt(key), std::nullopt) << key;
        EXPECT_EQ(store->GetInt(key), 0) << key;
    }
    EXPECT_EQ(store->GetInt("PlayerEarning"), 48250);  // the sound values are all there
    EXPECT_EQ(store->GetInt("IAmRunningFirstTime"), 6676);
    EXPECT_FALSE(store->IsDamaged("PlayerEarning"));
    EXPECT_THAT(store->Notice(), HasSubstr("LevelLocked holds text '12abc'"));
    EXPECT_THAT(store->Notice(), HasSubstr("Voltrak3 holds binary data"));
    EXPECT_EQ(DebugLog::Lines().size(), 1u);

    // The copy holds every value as the file had them.
    const auto copies = CopiesKept(dir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_THAT(store->Notice(), HasSubstr(copies[0].string()));
    sqlite3* copy = nullptr;
    ASSERT_EQ(sqlite3_open_v2(copies[0].c_str(), &copy, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(copy, "SELECT value FROM progress WHERE key = 'LevelLocked'", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "12abc");
    sqlite3_finalize(stmt);
    sqlite3_close(copy);

    // Written again, a value is sound; the next start finds nothing to report.
    ProgressBatch repair(*store);
    for (const char* key : {"LevelLocked", "Voltrak3", "Voltrak4", "Voltrak5", "Voltrak6"}) repair.SetInt(key, 1);
    repair.Commit();
    EXPECT_FALSE(store->IsDamaged("LevelLocked"));
    store.reset();
    DebugLog::Clear();
    store = ProgressStore::OpenAt(dir.str());
    EXPECT_EQ(store->GetInt("LevelLocked"), 1);
    EXPECT_TRUE(DebugLog::Lines().empty());
    EXPECT_EQ(CopiesKept(dir).size(), 1u);
}

// A trigger refuses the batch's third key: the two before it must not stay either.
TEST_F(OddSave, ABatchCutShortLeavesNoneOfItsKeys) {
    {
        auto store = ProgressStore::OpenAt(dir.str());
        SaveProgress(*store);
    }
    Exec(Db(), "CREATE TRIGGER refuse BEFORE INSERT ON progress WHEN NEW.key = 'Voltrak4' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto store = ProgressStore::OpenAt(dir.str());
    {
        ProgressBatch batch(*store);
        batch.SetInt("PlayerEarning", batch.GetInt("PlayerEarning") - 5000);
        batch.SetInt("Voltrak3", 0);
        batch.SetInt("Voltrak4", 0);
        EXPECT_EQ(batch.GetInt("PlayerEarning"), 43250);  // reads see the batch
    }  // committed here
    // Play goes on with the whole batch in memory; the player was told once.
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_EQ(store->GetInt("PlayerEarning"), 43250);
    EXPECT_EQ(store->GetInt("Voltrak4"), 0);
    EXPECT_THAT(store->Notice(), HasSubstr("refused"));
    store->SetInt("LevelLocked", 7);
    EXPECT_EQ(DebugLog::Lines().size(), 1u);
    store.reset();

    auto reopened = ProgressStore::OpenAt(dir.str());
    EXPECT_EQ(reopened->GetInt("PlayerEarning"), 48250);
    EXPECT_EQ(reopened->FindInt("Voltrak3"), std::nullopt);
    EXPECT_EQ(reopened->GetInt("LevelLocked"), 6);
}

TEST_F(OddSave, EmptyFileStartsANewSaveInIt) {
    dir.Write(ProgressStore::kFileName, "");
    auto store = ProgressStore::OpenAt(dir.str());
    EXPECT_FALSE(store->IsInMemory());
    EXPECT_TRUE(CopiesKept(dir).empty());
    EXPECT_TRUE(DebugLog::Contains("Progress file " + Db().string() + " was empty; a new save is started in it."));
    store->SetInt("PlayerEarning", 1000);
    store.reset();
    EXPECT_EQ(ProgressStore::OpenAt(dir.str())->GetInt("PlayerEarning"), 1000);
}

// A folder the player cannot write: the save is read, played with in memory, and the
// folder is left exactly as it was, whether the game closed cleanly last time or was
// killed with its write-ahead log still beside the file (with or without the log's
// index, which the folder no longer lets SQLite make).
TEST_F(OddSave, ReadOnlyFolderLoadsTheSaveAndWritesNothing) {
    enum class Last { ClosedCleanly, Killed, KilledLogIndexGone };
    for (const Last last : {Last::ClosedCleanly, Last::Killed, Last::KilledLogIndexGone}) {
        const bool killedLastTime = last != Last::ClosedCleanly;
        SCOPED_TRACE(static_cast<int>(last));
        fs::remove_all(dir.path());
        fs::create_directory(dir.path());
        if (killedLastTime) {
            ASSERT_EQ(InChild([&] {
                          auto store = ProgressStore::OpenAt(dir.str());
                          SaveProgress(*store);
                          _exit(0);  // no close: the log stays beside the file
                          return std::string();
                      },
                              false)
                          .find("child died"),
                      std::string::npos);
            ASSERT_TRUE(fs::exists(Db().string() + "-wal"));
            if (last == Last::KilledLogIndexGone) fs::remove(Db().string() + "-shm");
        } else {
            SaveProgress(*ProgressStore::OpenAt(dir.str()));
        }
        MakeReadOnly();
        chmod(dir.path().c_str(), 0555);
        const auto before = Snapshot(dir);

        EXPECT_EQ(InChild([&] {
                      auto store = ProgressStore::OpenAt(dir.str());
                      std::string failures;
                      if (!store->IsReadOnly()) failures += "not read-only: " + store->Notice() + "\n";
                      if (store->GetInt("PlayerEarning") != 48250) failures += "coins not loaded\n";
                      if (store->GetInt("LevelLocked") != 6) failures += "level not loaded\n";
                      if (store->Notice().find("cannot be written") == std::string::npos)
                          failures += "notice: " + store->Notice() + "\n";
                      store->SetInt("PlayerEarning", 100);
                      if (store->GetInt("PlayerEarning") != 100) failures += "play does not go on in memory\n";
                      if (DebugLog::Lines().size() != 1) failures += "told more than once\n";
                      return failures;
                  }),
                  "");
        EXPECT_EQ(Snapshot(dir), before);
        chmod(dir.path().c_str(), 0700);
    }
}

// A FIFO (or a folder, a device) where the save should be: named in one line, left as
// it is, and the session plays in memory instead of waiting on it for ever.
TEST_F(OddSave, APathThatIsNoFileIsLeftAloneAndPlayGoesOnInMemory) {
    ASSERT_EQ(mkfifo(Db().c_str(), 0600), 0);
    auto store = ProgressStore::OpenAt(dir.str());
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_THAT(store->Notice(), HasSubstr(Db().string() + " is not a regular file"));
    store->SetInt("PlayerEarning", 1200);
    EXPECT_EQ(store->GetInt("PlayerEarning"), 1200);
    EXPECT_TRUE(fs::is_fifo(Db()));
    EXPECT_EQ(DebugLog::Lines().size(), 1u);
}

// The disk fills up during play: the failed write is reported once, play goes on in
// memory, and the file keeps the last state that was committed.
TEST_F(OddSave, FullDiskMidPlayKeepsTheLastCommittedState) {
    chmod(dir.path().c_str(), 0777);
    EXPECT_EQ(InChild([&] {
                  auto store = ProgressStore::OpenAt(dir.str());
                  SaveProgress(*store);
                  // No file of this process may grow any more, as on a full disk.
                  std::signal(SIGXFSZ, SIG_IGN);
                  const rlimit limit{0, RLIM_INFINITY};
                  setrlimit(RLIMIT_FSIZE, &limit);
                  std::string failures;
                  for (int i = 0; i < 200 && !store->IsInMemory(); ++i) {
                      ProgressBatch batch(*store);
                      batch.SetInt("PlayerEarning", 50000 + i);
                      batch.SetInt("LevelLocked", 7);
                  }
                  if (!store->IsInMemory()) failures += "the full disk was not noticed\n";
                  if (store->Notice().find("no longer be saved") == std::string::npos)
                      failures += "notice: " + store->Notice() + "\n";
                  store->SetInt("Voltrak3", 0);
                  if (store->GetInt("Voltrak3") != 0 || store->GetInt("LevelLocked") != 7)
                      failures += "play does not go on in memory\n";
                  if (DebugLog::Lines().size() != 1) failures += "told more than once\n";
                  return failures;
              }),
              "");
    auto store = ProgressStore::OpenAt(dir.str());
    EXPECT_EQ(store->GetInt("LevelLocked") == 7, store->GetInt("PlayerEarning") >= 50000)
        << "a batch torn apart: coins " << store->GetInt("PlayerEarning") << ", level " << store->GetInt("LevelLocked");
    EXPECT_EQ(store->FindInt("Voltrak3"), std::nullopt);
    EXPECT_TRUE(CopiesKept(dir).empty());
}

}  // namespace
}  // namespace hh
