#pragma once
// Changes to the coin balance ("PlayerEarning").

#include <cstdint>

namespace hh {

class ProgressBatch;

// a + b, held at INT32_MAX / INT32_MIN instead of wrapping round.
int32_t SaturatingAdd(int32_t a, int32_t b);

// Adds `delta` (a reward, or a negative purchase) to the stored balance, saturating at
// the 32-bit limits, writes it back and returns the new balance.
int32_t AddToEarnings(int32_t delta);
// The same as part of `batch`: the new balance is written when the batch commits.
int32_t AddToEarnings(ProgressBatch& batch, int32_t delta);

}  // namespace hh
