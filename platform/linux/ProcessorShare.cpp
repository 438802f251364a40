#include "platform/ProcessorShare.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

using namespace std::chrono_literals;

// Below this many calls a second the worker, held to the UI thread's processor, is starved
// there (another program keeps that processor busy, and the worker yields to every program).
constexpr double fewest_shared_calls_per_s = 10'000;
constexpr auto retry_after = 1s;
// A check that comes later than this after the last one found the UI thread kept from its
// event loop meanwhile (by a long handler, say): no call could come, and the count
// says nothing of the worker's share.
constexpr auto longest_check_interval = 50ms;

// Whether `tid` is a thread of this process: the worker's number may have gone to a thread of
// another program once it ended.
bool ours(os::ThreadId tid)
{
    return syscall(SYS_tgkill, getpid(), static_cast<pid_t>(tid), 0) == 0;
}

} // namespace

void ProcessorShare::call_from(os::ThreadId tid)
{
    ui_on_ = sched_getcpu();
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
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    if (ours(worker_) && sched_setaffinity(static_cast<pid_t>(worker_), sizeof one, &one) == 0) {
        held_on_ = processor;
        return;
    }
    // Refused (a cpuset without that processor, the worker gone): as if it had never been held.
    let_go_for_a_while(Clock::now());
}

void ProcessorShare::let_go()
{
    // Anywhere the process may run now: its cpuset can have changed since it started. The UI
    // thread is never held, so its own set is the process's.
    cpu_set_t allowed;
    if (ours(worker_) && sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        sched_setaffinity(static_cast<pid_t>(worker_), sizeof allowed, &allowed);
    held_on_ = -1;
}

} // namespace platform
