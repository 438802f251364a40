// The worker follows the UI thread from processor to processor (Linux): the kernel moves the
// UI thread now and then, and a worker left on the processor it left would cost a wake across
// processors on every call from then on.
#include "platform/HandOff.h"
#include "platform/Os.h"
#include "processor_sets.h"
#include "support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sched.h>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

using test::hold_this_thread;
using test::processors_of;

// Whether the thread `tid` is held to one processor of `cpus`.
bool held_to_one_of(pid_t tid, const std::vector<int>& cpus)
{
    const std::vector<int> held = processors_of(tid);
    return held.size() == 1 && std::find(cpus.begin(), cpus.end(), held.front()) != cpus.end();
}

// The UI thread, running the worker's calls as the application does (the share checked every
// 5 ms), is moved from two processors to two others, again and again. Each time the worker is
// held to the one it was on, a few calls later it is held to the one it is on now. (The UI thread
// is held to two, not one, so that a worker let go, which may then run wherever the UI thread
// may, is not taken for one held.) A machine so busy that the worker is let go instead, after a
// move, shows nothing of that move; one move at least must show the follow.
TEST(ProcessorShare, TheWorkerFollowsTheUIThreadToEachProcessorOnTheNextCalls)
{
    const std::vector<int> allowed = processors_of(0);
    if (allowed.size() < 4)
        GTEST_SKIP() << "fewer than four processors";
    test::Watchdog watchdog(90s, "the processor share");
    platform::HandOffQueue queue;
    std::atomic<bool> stop{false}, finished{false};
    std::atomic<platform::os::ThreadId> tid{0};
    std::thread worker([&] {
        tid = platform::os::this_thread();
        while (!stop)
            queue.call(nullptr, [] {});
        finished = true;
    });
    auto last_check = std::chrono::steady_clock::now();
    auto run_calls = [&] {
        queue.run_pending();
        if (std::chrono::steady_clock::now() - last_check >= 5ms) {
            queue.check_processor_share();
            last_check = std::chrono::steady_clock::now();
        }
    };
    auto pair = [&](int n) {
        return std::vector<int>{allowed[2 * n % allowed.size()], allowed[(2 * n + 1) % allowed.size()]};
    };
    constexpr std::uint64_t calls_to_follow = 20;
    int followed = 0;
    for (int move = 0; move < 8; ++move) {
        const std::vector<int> from = pair(move), to = pair(move + 1);
        SCOPED_TRACE(testing::Message() << "from processors " << from[0] << "," << from[1] << " to " << to[0] << "," << to[1]);
        hold_this_thread(from);
        if (!test::eventually([&] { return held_to_one_of(tid, from); }, 10s, run_calls))
            continue; // never held there: nothing to follow
        hold_this_thread(to);
        const std::uint64_t calls_at_move = queue.calls_run();
        if (!test::eventually([&] { return queue.calls_run() >= calls_at_move + calls_to_follow; }, 10s, run_calls)) {
            ADD_FAILURE() << "the calls stopped";
            break;
        }
        EXPECT_FALSE(held_to_one_of(tid, from)) << "the worker stayed where the UI thread was, "
                                                << queue.calls_run() - calls_at_move << " calls later";
        followed += held_to_one_of(tid, to);
    }
    EXPECT_GT(followed, 0) << "the worker never followed the UI thread";
    hold_this_thread(allowed);
    stop = true;
    // Wherever it was left, the worker may run anywhere to end.
    cpu_set_t anywhere;
    sched_getaffinity(0, sizeof anywhere, &anywhere);
    sched_setaffinity(static_cast<pid_t>(tid.load()), sizeof anywhere, &anywhere);
    EXPECT_TRUE(test::eventually([&] { return finished.load(); }, 5s, [&] { queue.run_pending(); }));
    worker.join();
}

} // namespace
