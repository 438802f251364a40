// Where a worker that hands calls to the UI thread runs. The two never run at once: the worker
// waits for each call it hands over, and the UI thread then waits for the next. On one processor
// their wakes are cheap, and the UI thread need not spin looking out for the next call, so the
// program costs one core, not more, and ticks faster. The kernel moves the UI thread now and
// then, so the worker is held to the processor the UI thread is on, at each call and at each
// check. The worker is judged by the calls that come over some tens of milliseconds, not by one
// late call: another program that passes through the processor keeps the worker from it for a
// moment, until the kernel moves one of them away. Where the calls stop coming at the rate a
// shared processor gives (other programs keep the UI thread's processor busy), or the system
// refuses, the worker is let run anywhere, and held again a few tens of milliseconds later, or
// later still while holding keeps failing.
#pragma once

#include "os/Os.h"

#include <chrono>
#include <cstdint>

namespace platform {

class ProcessorShare {
public:
    using Clock = std::chrono::steady_clock;
    // `now` tells the time the spans are counted in (tests drive it).
    explicit ProcessorShare(Clock::time_point (*now)() = Clock::now) : now_(now) {}

    // Whether the system lets the share hold the worker at all; where it does not, the worker
    // runs where the system puts it, and the share has nothing to check.
    static bool can_hold() { return os::can_hold_threads(); }

    // On the UI thread, as it runs a call that the worker `tid` handed over.
    void call_from(os::ThreadId tid);
    // On the UI thread, every few milliseconds, whether calls come or not, with the number of
    // calls it has run so far.
    void check(std::uint64_t calls_run);
    // On the UI thread: whether the worker waits on the processor the UI thread is on.
    bool shared() const { return held_on_ >= 0 && held_on_ == ui_on_; }

private:
    void hold(int processor, Clock::time_point now);
    void let_go(Clock::time_point now);
    // Holds or lets go by the calls that came over the last judging span.
    void judge(double calls_per_s, Clock::time_point now);

    Clock::time_point (*now_)();
    os::ThreadId worker_ = 0;
    int ui_on_ = -1;   // the UI thread's processor when it last looked
    int held_on_ = -1; // the processor the worker is held to, or -1
    bool holding_ = true;
    Clock::time_point held_since_{};
    Clock::time_point hold_again_at_{};
    Clock::duration let_go_for_{};
    Clock::time_point checked_at_{};
    std::uint64_t calls_at_check_ = 0;
    Clock::duration span_{};
    std::uint64_t calls_in_span_ = 0;
};

} // namespace platform
