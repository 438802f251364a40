// Where the worker runs: held to the UI thread's processor, followed there, let go when it
// is starved (Linux).
#include "platform/HandOff.h"
#include "platform/Os.h"
#include "support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sched.h>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The processors a thread may run on.
std::vector<int> processors_of(pid_t tid)
{
    cpu_set_t set;
    std::vector<int> cpus;
    if (sched_getaffinity(tid, sizeof set, &set) != 0)
        return cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            cpus.push_back(cpu);
    return cpus;
}

// Holds the calling thread to `cpus` until the end of the scope.
class HeldTo {
public:
    explicit HeldTo(const std::vector<int>& cpus) : before_(processors_of(0)) { hold(cpus); }
    ~HeldTo() { hold(before_); }

private:
    static void hold(const std::vector<int>& cpus)
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu : cpus)
            CPU_SET(cpu, &set);
        sched_setaffinity(0, sizeof set, &set);
    }

    std::vector<int> before_;
};

// A worker that hands nothing over, only there to be held and let go; its number is known
// once it runs (0 if it never started).
class SleepingWorker {
public:
    SleepingWorker()
        : thread_([this] {
              tid_ = platform::os::this_thread();
              while (!stop_)
                  std::this_thread::sleep_for(1ms);
          })
    {
        test::eventually([this] { return tid_ != 0; }, 5s);
    }
    ~SleepingWorker()
    {
        stop_ = true;
        thread_.join();
    }
    platform::os::ThreadId tid() const { return tid_; }

private:
    std::atomic<platform::os::ThreadId> tid_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The UI thread is held to two processors, then to two others: the worker is held to the one
// of them the UI thread is on (let go, it would run on both). The processor share is checked
// as the application checks it, which lets a worker go that a slow machine (a sanitizer) makes
// late, and holds it again a second later.
TEST(HandOff, TheWorkerIsHeldToTheUIThreadsProcessorAndFollowsItThere)
{
    std::vector<int> allowed = processors_of(0);
    if (allowed.size() < 4)
        GTEST_SKIP() << "fewer than four processors";
    test::Watchdog watchdog(30s, "the hand-off");
    platform::HandOffQueue queue;
    std::atomic<bool> stop{false}, finished{false};
    std::atomic<platform::os::ThreadId> tid{0};
    std::thread worker([&] {
        tid = platform::os::this_thread();
        while (!stop)
            queue.call(nullptr, [] {});
        finished = true;
    });
    for (std::vector<int> pair : {std::vector<int>{allowed[0], allowed[1]}, std::vector<int>{allowed[2], allowed[3]}}) {
        SCOPED_TRACE(pair.front());
        HeldTo ui(pair);
        EXPECT_TRUE(test::eventually([&] {
            std::vector<int> held = processors_of(tid);
            return held.size() == 1 && std::find(pair.begin(), pair.end(), held.front()) != pair.end();
        }, 10s, [&] {
            queue.check_processor_share();
            queue.run_pending();
        })) << "the worker may run on " << processors_of(tid).size() << " processors";
    }
    stop = true;
    EXPECT_TRUE(test::eventually([&] { return finished.load(); }, 5s, [&] { queue.run_pending(); }));
    worker.join();
}

TEST(HandOff, AWorkerStarvedOnTheUIThreadsProcessorIsLetGoAndHeldAgainLater)
{
    test::Watchdog watchdog(20s, "the processor share");
    SleepingWorker worker;
    const platform::os::ThreadId tid = worker.tid();
    ASSERT_NE(tid, 0);
    const std::vector<int> allowed = processors_of(0);
    platform::ProcessorShare share;
    share.check(0);
    share.call_from(tid);
    EXPECT_TRUE(share.shared());
    EXPECT_EQ(processors_of(tid).size(), 1u);
    // No call for a few milliseconds, checked as the application checks: far fewer than a
    // shared processor gives.
    EXPECT_TRUE(test::eventually([&] {
        std::this_thread::sleep_for(5ms);
        share.check(1);
        return !share.shared();
    }, 5s)) << "never let go";
    EXPECT_EQ(processors_of(tid), allowed) << "let go, it may run anywhere the process may";
    share.call_from(tid);
    EXPECT_FALSE(share.shared()) << "held again at once";
    EXPECT_TRUE(test::eventually([&] {
        share.check(1);
        share.call_from(tid);
        return share.shared();
    }, 5s)) << "never held again";
}

// The UI thread kept from its event loop (a long handler) runs no call meanwhile, whatever the
// worker's share: the check after it lets the worker stay.
TEST(HandOff, AUIThreadKeptFromItsLoopLeavesTheWorkerHeld)
{
    SleepingWorker worker;
    const platform::os::ThreadId tid = worker.tid();
    ASSERT_NE(tid, 0);
    platform::ProcessorShare share;
    share.check(0);
    share.call_from(tid);
    ASSERT_TRUE(share.shared());
    std::this_thread::sleep_for(200ms);
    share.check(1);
    EXPECT_TRUE(share.shared());
    EXPECT_EQ(processors_of(tid).size(), 1u);
}

TEST(HandOff, AWorkerThatCannotBeHeldIsLeftAsItWas)
{
    platform::os::ThreadId gone = 0;
    std::thread([&] { gone = platform::os::this_thread(); }).join();
    platform::ProcessorShare share;
    share.call_from(gone);
    EXPECT_FALSE(share.shared());
}

} // namespace
