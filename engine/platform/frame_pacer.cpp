#include "engine/platform/frame_pacer.h"

namespace hh {

FramePacer::Clock::duration FramePacer::WaitAfterFrame(Clock::time_point now, int cap) {
    if (cap <= 0) {
        cap_ = 0;
        return Clock::duration::zero();
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap));
    if (cap != cap_) {
        // The first capped frame, or a new cap: the steady beat starts now.
        cap_ = cap;
        due_ = now;
    } else {
        due_ += period;
        if (now - due_ > period) due_ = now;  // a whole frame late: not made up
    }
    return now < due_ ? due_ - now : Clock::duration::zero();
}

}  // namespace hh
