#include "runtime/ProcessorShare.h"

#include <algorithm>

namespace platform {

namespace {

using namespace std::chrono_literals;

// Below this many calls a second the worker is starved where it is held, as it makes some
// hundreds when other programs keep the processor busy: a shared processor gives fifty times as
// many on Linux, and several times as many under Wine, where each call costs a look at the
// message queue through the Wine server.
constexpr double fewest_shared_calls_per_s = 2'000;
// How long the calls are counted before the worker is judged: long enough that a program
// passing through the UI thread's processor, which the kernel soon moves the UI thread away
// from, counts for little; short enough that a starved worker is let go before a person sees
// the strip stop.
constexpr auto judging_span = 40ms;
// A check that comes later than this after the last one found the UI thread kept from its
// event loop meanwhile (by a long handler, say): no call could come, and the count says
// nothing of the worker's share.
constexpr auto longest_check_interval = 50ms;
// A worker let go is held again after a while, since only a hold shows whether the UI thread's
// processor is free again: at first after one judging span; twice as long each time a hold
// fails again before it has lasted two spans (the UI thread's processor stays busy, and each
// try costs a starved span), up to `longest_let_go`.
constexpr auto a_hold_that_pays = 2 * judging_span;
constexpr auto longest_let_go = 1s;

} // namespace

void ProcessorShare::call_from(os::ThreadId tid)
{
    ui_on_ = os::current_processor();
    if (tid != worker_) {
        if (worker_ && held_on_ >= 0)
            os::let_run_anywhere(worker_);
        worker_ = tid;
        held_on_ = -1;
    }
    // Runs on every tick: the clock is read only when the worker moves.
    if (holding_ && held_on_ != ui_on_ && ui_on_ >= 0)
        hold(ui_on_, now_());
}

void ProcessorShare::check(std::uint64_t calls_run)
{
    const auto now = now_();
    const auto interval = now - checked_at_;
    const auto calls = calls_run - calls_at_check_;
    checked_at_ = now;
    calls_at_check_ = calls_run;
    if (interval > longest_check_interval) {
        span_ = {};
        calls_in_span_ = 0;
        return;
    }
    // The kernel may have moved the UI thread while the worker, held where it was, waits for a
    // processor that another program now has: the worker follows at once, not at its next call,
    // which may not come.
    if (held_on_ >= 0) {
        ui_on_ = os::current_processor();
        if (ui_on_ >= 0 && ui_on_ != held_on_)
            hold(ui_on_, now);
    }
    span_ += interval;
    calls_in_span_ += calls;
    if (span_ >= judging_span) {
        judge(calls_in_span_ / std::chrono::duration<double>(span_).count(), now);
        span_ = {};
        calls_in_span_ = 0;
    }
}

void ProcessorShare::judge(double calls_per_s, Clock::time_point now)
{
    if (held_on_ >= 0 && calls_per_s < fewest_shared_calls_per_s) {
        let_go(now);
    } else if (!holding_ && now >= hold_again_at_) {
        // Held now, not at its next call: a worker starved where it runs may not make one soon.
        holding_ = true;
        ui_on_ = os::current_processor();
        if (worker_ && ui_on_ >= 0)
            hold(ui_on_, now);
    }
}

void ProcessorShare::hold(int processor, Clock::time_point now)
{
    if (os::hold_to_processor(worker_, processor)) {
        if (held_on_ < 0)
            held_since_ = now;
        held_on_ = processor;
        return;
    }
    // Refused (a cpuset without that processor, the worker gone): as if it had never been held.
    let_go(now);
}

void ProcessorShare::let_go(Clock::time_point now)
{
    if (held_on_ >= 0)
        os::let_run_anywhere(worker_);
    const bool paid = held_on_ >= 0 && now - held_since_ >= a_hold_that_pays;
    let_go_for_ = paid ? Clock::duration(judging_span)
                       : std::clamp<Clock::duration>(2 * let_go_for_, judging_span, longest_let_go);
    held_on_ = -1;
    holding_ = false;
    hold_again_at_ = now + let_go_for_;
}

} // namespace platform
