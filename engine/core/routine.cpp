/*
 * Suspending stamps the wake time: clock 10 plus 2.5 seconds gives 12.5.
 */
#include "engine/core/routine.h"

#include "engine/core/engine.h"

namespace hh {

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wakeAt = Engine::Current().clock.time + seconds;
}

}  // namespace hh
