#pragma once
// Timed routines: C++20 coroutines that wait on the scaled game clock.
//
//   Routine ParkingTime() {
//       co_await WaitSeconds(parkingTime);
//       ...
//   }
//   StartRoutine("ParkingTime", ParkingTime());
//
// A routine is owned by the component that started it and resumed by the engine
// between frames (frame step 4) once its wait is over.

#include <coroutine>
#include <exception>
#include <utility>

namespace hh {

class Routine {
public:
    struct promise_type {
        double wakeAt = 0.0;   // game time at which the routine may resume
        bool nextFrame = false;  // resume on the next frame regardless of time
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }

private:
    Handle h_;
};

// Waits the given seconds of scaled game time.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().nextFrame = true; }
    void await_resume() const noexcept {}
};

}  // namespace hh
