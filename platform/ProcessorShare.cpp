#include "platform/ProcessorShare.h"

namespace platform {

namespace {

using namespace std::chrono_literals;

// Below this many calls a second the worker, held to the UI thread's processor, is starved
// there (another program keeps that processor busy, and the worker yields to every program):
// a shared processor gives a hundred thousand here, and under Wine, whose every look at the
// message queue is slow, several thousand.
constexpr double fewest_shared_calls_per_s = 1'000;
constexpr auto retry_after = 1s;
// A check that comes later than this after the last one found the UI thread kept from its
// event loop meanwhile (by a long handler, say): no call could come, and the count says
// nothing of the worker's share.
constexpr auto longest_check_interval = 50ms;

} // namespace

void ProcessorShare::call_from(os::ThreadId tid)
{
    ui_on_ = os::current_processor();
    if (tid != worker_) {
        if (worker_ && held_on_ >= 0)
            let_go();
        worker_ = tid;
        held_on_ = -1;
    }
    if (holding_ && held_on_ != ui_on_ && ui_on_ >= 0)
        hold(ui_on_);
}

void ProcessorShare::check(std::uint64_t calls_run)
{
    const auto now = Clock::now();
    const auto interval = now - checked_at_;
    const double seconds = std::chrono::duration<double>(interval).count();
    const auto calls = calls_run - calls_at_check_;
    checked_at_ = now;
    calls_at_check_ = calls_run;
    if (held_on_ >= 0 && seconds > 0 && interval <= longest_check_interval
        && calls < fewest_shared_calls_per_s * seconds)
        let_go_for_a_while(now);
    else if (!holding_ && now >= hold_again_at_)
        holding_ = true;
}

void ProcessorShare::missed()
{
    if (held_on_ >= 0)
        let_go_for_a_while(Clock::now());
}

void ProcessorShare::let_go_for_a_while(Clock::time_point now)
{
    let_go();
    holding_ = false;
    hold_again_at_ = now + retry_after;
}

void ProcessorShare::hold(int processor)
{
    if (os::hold_to_processor(worker_, processor))
        held_on_ = processor;
    else // refused (a cpuset without that processor, the worker gone): as if never held
        let_go_for_a_while(Clock::now());
}

void ProcessorShare::let_go()
{
    os::let_run_anywhere(worker_);
    held_on_ = -1;
}

} // namespace platform
