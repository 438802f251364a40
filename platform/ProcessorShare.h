// Where a worker that hands calls to the UI thread runs. The two never run at once: the worker
// waits for each call it hands over, and the UI thread then waits for the next. On one processor
// their wakes are cheap, and the UI thread need not spin looking out for the next call, so the
// program costs one core, not more, and ticks faster. The kernel moves the UI thread now and
// then, so the UI thread holds the worker to the processor it is on at each call. Where that
// does not pay (the worker is starved there, or the system refuses), the worker is let run
// anywhere again, as a thread of its own, and held again a second later.
#pragma once

#include "platform/Os.h"

#include <chrono>
#include <cstdint>

namespace platform {

class ProcessorShare {
public:
    // On the UI thread, as it runs a call that the worker `tid` handed over.
    void call_from(os::ThreadId tid);
    // On the UI thread, when the worker held to its processor did not come with its next call
    // while the UI thread gave the processor up: another program has it. The worker is let go.
    void missed();
    // On the UI thread, every few milliseconds, whether calls come or not: lets the worker go
    // when fewer came than a shared processor gives.
    void check(std::uint64_t calls_run);
    // On the UI thread: whether the worker waits on the processor the UI thread is on.
    bool shared() const { return held_on_ >= 0 && held_on_ == ui_on_; }

private:
    using Clock = std::chrono::steady_clock;
    void hold(int processor);
    void let_go();
    // Lets the worker go, to be held again a second from now.
    void let_go_for_a_while(Clock::time_point now);

    os::ThreadId worker_ = 0;
    int ui_on_ = -1;   // the UI thread's processor at its last call
    int held_on_ = -1; // the processor the worker is held to, or -1
    bool holding_ = true;
    Clock::time_point hold_again_at_{};
    Clock::time_point checked_at_{};
    std::uint64_t calls_at_check_ = 0;
};

} // namespace platform
