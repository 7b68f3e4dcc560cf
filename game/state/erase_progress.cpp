#include "game/state/erase_progress.h"

#include <filesystem>
#include <system_error>

#include "engine/core/debug_log.h"
#include "engine/store/file_aside.h"
#include "engine/store/localization.h"
#include "engine/store/progress_store.h"
#include "game/state/progress_startup.h"

namespace hh {

namespace fs = std::filesystem;

EraseResult EraseProgress(Localization& loc) {
    EraseResult result;
    const std::string language = loc.Current();
    const std::string path = ProgressStore::Instance().Path();

    if (path.empty()) {
        ProgressStore::OpenInMemory();  // nothing on disk to keep
    } else {
        const fs::path file(path);
        const fs::path backup = AsideName(file, "backup");
        // Close the file first (WAL checkpointed), then move it and any leftovers aside
        // under one name, so the backup is a whole save.
        ProgressStore::OpenInMemory();
        std::error_code ec;
        fs::rename(file, backup, ec);
        if (ec) {
            result.why = "cannot move the save aside: " + ec.message();
            ProgressStore::Open(file.parent_path().string());  // back to the save as it was
            return result;
        }
        for (const char* extra : {"-wal", "-shm"}) {
            fs::path side = file;
            side += extra;
            if (!fs::exists(side, ec)) continue;
            fs::path sideBackup = backup;
            sideBackup += extra;
            fs::rename(side, sideBackup, ec);
        }
        result.backup = backup.string();
        ProgressStore::Open(file.parent_path().string());
    }
    RunMenuProgressStart(&loc);  // the first-run set-up, which picks Chinese
    loc.SetCurrent(language);    // the language is a setting, not progress: it stays
    result.erased = true;
    DebugLog::Write(result.backup.empty() ? std::string("Progress erased")
                                          : "Progress erased; the old save is kept as " + result.backup);
    return result;
}

}  // namespace hh
