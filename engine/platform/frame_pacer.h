#pragma once
// Holds the frame loop to a frame cap where vsync does not. Each frame is given a time
// to end by, one period after the last one's: a frame that ran long is made up by the
// next ones waiting less, so the rate averages the cap whenever the frames can keep up
// on average (waiting a full period after each frame would lose every overrun). A loop
// that falls more than a period behind (a scene loading, a slow machine) starts afresh
// from now instead of racing to catch up.

#include <chrono>

namespace hh {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // How long to wait, at `now`, before the next frame may begin, with `cap` frames a
    // second (0 or less: no cap, no wait).
    Clock::duration WaitAfterFrame(Clock::time_point now, int cap);

private:
    Clock::time_point due_{};  // when the frame that just ended was due to end
    int cap_ = 0;              // the cap of the beat `due_` is on; 0: none yet
};

}  // namespace hh
