/*
 * Queues a tap as two key events and clamps staged trigger values, so 1.5 becomes 1.
 */
#include "engine/input/headless_input.h"

namespace hh {

void HeadlessInput::TapKey(Key key) {
    QueueKey(key, true);
    QueueKey(key, false);
}

void HeadlessInput::SetTriggers(float left, float right) {
    stagedPad_.leftTrigger = glm::clamp(left, 0.0f, 1.0f);
    stagedPad_.rightTrigger = glm::clamp(right, 0.0f, 1.0f);
}

}  // namespace hh
