#pragma once
// The check of a save just opened: no damaged or edited value may lock the player out
// of the game or run the first-run set-up over their progress.
//
//   - a damaged value (the store kept a copy and told the player) is written again as
//     what it now reads: missing, so 0; a damaged first-run marker is written as
//     6676, since a marker was there and the set-up had run;
//   - a value outside its key's range is brought into it, with a log line:
//     "LevelLocked" 0-14, "SelectedVehcile" 0-5, the truck locks 0 or 1, "Audio" 0 or
//     1 (anything else meant off, so it becomes 0). Coins and the marker take any
//     32-bit value.
//
// All repairs are one batch.

namespace hh {

class ProgressStore;

void CheckStoredProgress(ProgressStore& store);

}  // namespace hh
