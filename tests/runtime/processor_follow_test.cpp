// The worker follows the UI thread from processor to processor (Linux): the kernel moves the
// UI thread now and then, and a worker left on the processor it left would cost a wake across
// processors on every call from then on.
#include "runtime/HandOff.h"
#include "os/Os.h"
#include "processor_sets.h"
#include "processor_threads.h"
#include "support.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

using test::hold_this_thread;
using test::processors_of;

// The UI thread, running the worker's calls, is moved from one processor to another, again
// and again: each time the worker is held to the one the UI thread was on, a few calls later
// it is held to the one it is on now. Only the checks let a worker go (after which it may run
// wherever the UI thread might when it was let go), and the application's checks come every
// few milliseconds, longer than these calls take: here none come, so that a worker found on
// the UI thread's processor is one held there.
TEST(ProcessorShare, TheWorkerFollowsTheUIThreadToEachProcessorOnTheNextCalls)
{
    const std::vector<int> allowed = processors_of(0);
    if (allowed.size() < 2)
        GTEST_SKIP() << "one processor";
    test::Watchdog watchdog(90s, "the processor share");
    platform::HandOffQueue queue;
    test::BackToBackWorker worker(queue);
    // Thread id 0 is the calling thread to the system: a worker that never started would pass.
    ASSERT_NE(worker.tid(), 0) << "the worker did not start";
    const auto tid = static_cast<pid_t>(worker.tid());
    auto run_calls = [&] { queue.run_pending(); };
    constexpr std::uint64_t calls_to_follow = 20;
    for (int move = 0; move < 8; ++move) {
        const int from = allowed[move % allowed.size()], to = allowed[(move + 1) % allowed.size()];
        SCOPED_TRACE(testing::Message() << "from processor " << from << " to " << to);
        hold_this_thread({from});
        // A failure ends the moves, never the test: the worker must still be stopped.
        if (!test::eventually([&] { return processors_of(tid) == std::vector<int>{from}; }, 10s, run_calls)) {
            ADD_FAILURE() << "never held where the UI thread is";
            break;
        }
        hold_this_thread({to});
        const std::uint64_t calls_at_move = queue.calls_run();
        if (!test::eventually([&] { return queue.calls_run() >= calls_at_move + calls_to_follow; }, 10s, run_calls)) {
            ADD_FAILURE() << "the calls stopped";
            break;
        }
        EXPECT_EQ(processors_of(tid), std::vector<int>{to}) << "where the worker may run, "
                                                             << queue.calls_run() - calls_at_move << " calls later";
    }
    hold_this_thread(allowed);
    // Wherever it was left, the worker may run anywhere to end.
    cpu_set_t anywhere;
    sched_getaffinity(0, sizeof anywhere, &anywhere);
    sched_setaffinity(tid, sizeof anywhere, &anywhere);
    EXPECT_TRUE(worker.stop());
}

} // namespace
