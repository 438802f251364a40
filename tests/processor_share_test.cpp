// Where the worker runs: held to the UI thread's processor, followed there, let go when it
// is starved (Linux).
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

using test::HeldTo;
using test::processors_of;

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

// A worker held by a share that has been checked as the application checks it, every few
// milliseconds, with the calls that came meanwhile.
class CheckedShare {
public:
    explicit CheckedShare(platform::os::ThreadId worker) : worker_(worker)
    {
        share.check(0);
        share.call_from(worker_);
    }
    // One check after a few milliseconds in which `calls` calls came; a call from the worker
    // follows when any came.
    void check_after(std::uint64_t calls)
    {
        std::this_thread::sleep_for(5ms);
        calls_ += calls;
        share.check(calls_);
        if (calls > 0)
            share.call_from(worker_);
    }

    platform::ProcessorShare share;

private:
    platform::os::ThreadId worker_;
    std::uint64_t calls_ = 0;
};

// As many calls as a shared processor gives in a few milliseconds.
constexpr std::uint64_t calls_of_a_shared_processor = 500;

// Another program that keeps the UI thread's processor a moment makes a call late, or a few
// milliseconds go by without one: the worker stays held.
TEST(HandOff, AWorkerKeptFromItsProcessorForAMomentStaysHeld)
{
    SleepingWorker worker;
    ASSERT_NE(worker.tid(), 0);
    CheckedShare checked(worker.tid());
    ASSERT_TRUE(checked.share.shared());
    for (std::uint64_t calls : {calls_of_a_shared_processor, std::uint64_t{0}, calls_of_a_shared_processor,
             calls_of_a_shared_processor, std::uint64_t{1}, calls_of_a_shared_processor, calls_of_a_shared_processor})
        checked.check_after(calls);
    EXPECT_TRUE(checked.share.shared());
    EXPECT_EQ(processors_of(static_cast<pid_t>(worker.tid())).size(), 1u);
}

// No call for tens of milliseconds: the worker is let go, and held again within a fraction of
// a second, not a second later.
TEST(HandOff, AStarvedWorkerIsLetGoAndSoonHeldAgain)
{
    test::Watchdog watchdog(20s, "the processor share");
    SleepingWorker worker;
    const platform::os::ThreadId tid = worker.tid();
    ASSERT_NE(tid, 0);
    const std::vector<int> allowed = processors_of(0);
    CheckedShare checked(tid);
    ASSERT_TRUE(checked.share.shared());
    EXPECT_TRUE(test::eventually([&] {
        checked.check_after(0);
        return !checked.share.shared();
    }, 5s)) << "never let go";
    EXPECT_EQ(processors_of(static_cast<pid_t>(tid)), allowed) << "let go, it may run anywhere the process may";
    // Sixty checks take some 300 ms; a machine so slow that they take a second can let this
    // pass with a worker held again only a second later, never fail it.
    int checks = 0;
    while (!checked.share.shared() && checks < 60) {
        checked.check_after(calls_of_a_shared_processor);
        ++checks;
    }
    EXPECT_TRUE(checked.share.shared()) << "not held again within " << checks << " checks";
    EXPECT_EQ(processors_of(static_cast<pid_t>(tid)).size(), 1u);
}

// A worker waiting for a processor that another program has now, while the kernel moved the UI
// thread away, makes no call there: the check moves it to the UI thread's processor.
TEST(HandOff, AHeldWorkerFollowsTheUIThreadAtTheNextCheckWithoutACall)
{
    const std::vector<int> allowed = processors_of(0);
    if (allowed.size() < 2)
        GTEST_SKIP() << "one processor";
    SleepingWorker worker;
    const auto tid = static_cast<pid_t>(worker.tid());
    ASSERT_NE(tid, 0);
    platform::ProcessorShare share;
    {
        HeldTo ui({allowed[0]});
        share.check(0);
        share.call_from(worker.tid());
        ASSERT_EQ(processors_of(tid), std::vector<int>{allowed[0]});
    }
    HeldTo ui({allowed[1]});
    std::this_thread::sleep_for(5ms);
    share.check(calls_of_a_shared_processor);
    EXPECT_EQ(processors_of(tid), std::vector<int>{allowed[1]});
}

// The UI thread and the worker share a processor, and one of the worker's calls comes late, as
// when another program passes through that processor: the UI thread goes back to its loop
// meanwhile, and the worker stays held.
TEST(HandOff, OneLateCallLeavesTheWorkerHeld)
{
    const std::vector<int> allowed = processors_of(0);
    if (allowed.size() < 2)
        GTEST_SKIP() << "one processor";
    test::Watchdog watchdog(30s, "the hand-off");
    // On two processors, so that a worker let go may run on both.
    HeldTo ui({allowed[0], allowed[1]});
    platform::HandOffQueue queue;
    constexpr int late_call = 100, calls = 200;
    std::atomic<int> made{0};
    std::atomic<bool> checked{false};
    std::atomic<platform::os::ThreadId> tid{0};
    std::vector<int> held_before_late_call;
    std::thread worker([&] {
        tid = platform::os::this_thread();
        for (int call = 1; call <= calls; ++call) {
            if (call == late_call)
                std::this_thread::sleep_for(5ms);
            queue.call(nullptr, [&] {
                if (++made == late_call - 1)
                    held_before_late_call = processors_of(static_cast<pid_t>(tid.load()));
            });
        }
        while (!checked)
            std::this_thread::sleep_for(1ms);
    });
    ASSERT_TRUE(test::eventually([&] { return made == calls; }, 10s, [&] { queue.run_pending(); }));
    EXPECT_EQ(held_before_late_call.size(), 1u) << "not held before the late call";
    EXPECT_EQ(processors_of(static_cast<pid_t>(tid.load())).size(), 1u);
    checked = true;
    worker.join();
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
