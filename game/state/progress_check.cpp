#include "game/state/progress_check.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/store/progress_store.h"
#include "game/state/progress_keys.h"
#include "game/state/progress_startup.h"

namespace hh {

namespace keys = progress_keys;

namespace {

struct KeyRange {
    std::string key;
    int32_t min = 0;
    int32_t max = 0;
    std::optional<int32_t> outside;  // what a value outside becomes; none: the nearest end
};

std::vector<KeyRange> Ranges() {
    std::vector<KeyRange> ranges = {
        {keys::kLevelLocked, 0, keys::kLastLevel, std::nullopt},
        {keys::kSelectedVehicle, 0, keys::kTruckCount - 1, std::nullopt},
        {keys::kAudio, 0, 1, 0},
    };
    // A lock value of 5 is clamped to 1, locked, and -1 to 0, owned.
    for (int truck = 0; truck < keys::kTruckCount; ++truck)
        ranges.push_back({keys::TruckLockKey(truck), 0, 1, std::nullopt});
    return ranges;
}

// The owned truck nearest to `truck` (the lower one first on a tie), as the batch's
// repaired locks have it; `truck` itself when no truck is owned at all.
int32_t NearestOwnedTruck(const ProgressBatch& batch, int32_t truck) {
    for (int32_t step = 0; step < keys::kTruckCount; ++step)
        for (const int32_t candidate : {truck - step, truck + step})
            if (candidate >= 0 && candidate < keys::kTruckCount && batch.GetInt(keys::TruckLockKey(candidate)) == 0)
                return candidate;
    return truck;
}

}  // namespace

void CheckStoredProgress(ProgressStore& store) {
    ProgressBatch repair(store);
    for (const std::string& key : store.DamagedKeys())
        repair.SetInt(key, key == keys::kRunningFirstTime ? kFirstRunMarker : 0);
    // The locks first: a selection put back in range must land on a truck the player owns.
    std::vector<KeyRange> ranges = Ranges();
    std::stable_partition(ranges.begin(), ranges.end(),
                          [](const KeyRange& r) { return r.key != keys::kSelectedVehicle; });
    for (const KeyRange& range : ranges) {
        const std::optional<int32_t> stored = store.FindInt(range.key);
        if (!stored || (*stored >= range.min && *stored <= range.max)) continue;
        int32_t fixed = range.outside.value_or(std::clamp(*stored, range.min, range.max));
        if (range.key == keys::kSelectedVehicle) fixed = NearestOwnedTruck(repair, fixed);
        DebugLog::Write("Progress value " + range.key + " = " + std::to_string(*stored) + " is outside " +
                        std::to_string(range.min) + "-" + std::to_string(range.max) + "; it now reads " +
                        std::to_string(fixed));
        repair.SetInt(range.key, fixed);
    }
    if (store.IsDamaged(keys::kSelectedVehicle))
        repair.SetInt(keys::kSelectedVehicle, NearestOwnedTruck(repair, 0));
    repair.Commit();
}

}  // namespace hh
