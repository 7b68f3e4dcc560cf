#pragma once
// "Erase my progress on this computer": the save is kept aside as a dated backup
// ("progress.db.backup-YYYYMMDD-HHMMSS" beside it) and a fresh one is started, already
// through the first-run set-up, in the interface language the player had. Nothing is
// deleted. A store kept in memory only (no file) simply starts afresh.

#include <string>

namespace hh {

class Localization;

struct EraseResult {
    bool erased = false;
    std::string backup;  // the kept file, empty when there was none
    std::string why;     // when not erased
};

// Works on the process-wide progress store, keeping the language of `texts`; fails,
// changing nothing, when the save cannot be moved aside (a folder that cannot be written).
EraseResult EraseProgress(Localization& texts);

}  // namespace hh
