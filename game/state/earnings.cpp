/*
 * Changes the coin balance by reading it through a batch, adding with saturation and writing the
 * result to the same batch.
 */
#include "game/state/earnings.h"

#include <limits>

#include "engine/store/progress_store.h"
#include "game/state/progress_keys.h"

namespace hh {

int32_t SaturatingAdd(int32_t a, int32_t b) {
    // Widened first so the sum cannot overflow: 2147483647 + 1 becomes 2147483648 here and is
    // returned as 2147483647.
    int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

int32_t AddToEarnings(int32_t delta) {
    ProgressBatch batch;
    return AddToEarnings(batch, delta);
}

int32_t AddToEarnings(ProgressBatch& batch, int32_t delta) {
    const int32_t balance = SaturatingAdd(batch.GetInt(progress_keys::kPlayerEarning), delta);
    batch.SetInt(progress_keys::kPlayerEarning, balance);
    return balance;
}

}  // namespace hh
