// Where the worker runs: held to the UI thread's processor, followed there, let go when it
// is starved (Linux).
#include "eventually.h"
#include "runtime/HandOff.h"
#include "os/Os.h"
#include "processor_sets.h"
#include "processor_threads.h"
#include "support.h"

#include <gtest/gtest.h>
#include <csignal>
#include <sched.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

using test::HeldTo;
using test::processors_of;
using test::ReportingThread;

// The UI thread is held to one processor, then to another, and back: the worker is held to the
// one the UI thread is on. The processor share is checked as the application checks it, which
// lets a worker go that a slow machine (a sanitizer) makes late, and holds it again a few tens
// of milliseconds later, where the UI thread is then.
TEST(HandOff, TheWorkerIsHeldToTheUIThreadsProcessorAndFollowsItThere)
{
    const std::vector<int> allowed = processors_of(0);
    if (allowed.size() < 2)
        GTEST_SKIP() << "one processor";
    test::Watchdog watchdog(30s, "the hand-off");
    platform::HandOffQueue queue;
    test::BackToBackWorker worker(queue);
    // Thread id 0 is the calling thread to the system: a worker that never started would pass.
    ASSERT_NE(worker.tid(), 0) << "the worker did not start";
    const auto tid = static_cast<pid_t>(worker.tid());
    for (int processor : {allowed[0], allowed[1], allowed[0]}) {
        SCOPED_TRACE(processor);
        HeldTo ui({processor});
        EXPECT_TRUE(test::eventually([&] { return processors_of(tid) == std::vector<int>{processor}; }, 10s, [&] {
            queue.check_processor_share();
            queue.run_pending();
        })) << "the worker may run on " << processors_of(tid).size() << " processors";
    }
    EXPECT_TRUE(worker.stop());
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
    ReportingThread worker;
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
    ReportingThread worker;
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
    ReportingThread worker;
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
    // Under valgrind on a loaded machine 200 calls have taken over 10 s; the watchdog still
    // ends a worker that hangs.
    ASSERT_TRUE(test::eventually([&] { return made == calls; }, 25s, [&] { queue.run_pending(); }))
        << made << " of " << calls << " calls made";
    EXPECT_EQ(held_before_late_call.size(), 1u) << "not held before the late call";
    EXPECT_EQ(processors_of(static_cast<pid_t>(tid.load())).size(), 1u);
    checked = true;
    worker.join();
}

// The UI thread kept from its event loop (a long handler) runs no call meanwhile, whatever the
// worker's share: the check after it lets the worker stay.
TEST(HandOff, AUIThreadKeptFromItsLoopLeavesTheWorkerHeld)
{
    ReportingThread worker;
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

// The time a share counts its spans in, as the test drives it.
std::chrono::steady_clock::time_point driven_now = std::chrono::steady_clock::time_point{} + 1h;
std::chrono::steady_clock::time_point driven_clock()
{
    return driven_now;
}

// A share on the driven clock, checked every 5 ms of it as the application checks it.
class DrivenShare {
public:
    using Duration = std::chrono::steady_clock::duration;
    static constexpr auto check_interval = 5ms;
    static constexpr auto judging_span = 40ms;

    explicit DrivenShare(platform::os::ThreadId worker) : share(driven_clock), worker_(worker)
    {
        share.check(0);
        share.call_from(worker_);
    }
    // One check: with `calls`, those of a shared processor came meanwhile, and a call from
    // the worker follows it; without, none came.
    void check(bool calls)
    {
        driven_now += check_interval;
        if (calls)
            calls_ += 25; // 5,000 a second
        share.check(calls_);
        if (calls)
            share.call_from(worker_);
    }
    // Checks with (or without) calls until the share's state is `shared`; how long that took
    // on the driven clock, or 10 s when it never came.
    Duration until(bool shared, bool calls, const std::function<void()>& before_each_check = [] {})
    {
        const auto from = driven_now;
        while (share.shared() != shared && driven_now - from < 10s) {
            before_each_check();
            check(calls);
        }
        return driven_now - from;
    }
    // Checks with calls for `span`.
    void calls_for(Duration span, const std::function<void()>& before_each_check = [] {})
    {
        for (const auto until = driven_now + span; driven_now < until;) {
            before_each_check();
            check(true);
        }
    }

    platform::ProcessorShare share;

private:
    platform::os::ThreadId worker_;
    std::uint64_t calls_ = 0;
};

std::string in_ms(std::chrono::steady_clock::duration d)
{
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()) + " ms";
}

// A worker starved again and again, each time soon after it was held again, is let go for one
// judging span, then for twice as long each time, up to a second; once a hold has lasted, a
// worker starved again is let go for one span again, also when that hold followed the UI
// thread from processor to processor meanwhile (the hold is as old as its first processor).
// Each hold is taken at the first check it is due at, whether calls come or not.
TEST(ProcessorShare, AStarvedWorkerIsLetGoForGrowingSpansUntilAHoldLasts)
{
    ReportingThread worker;
    ASSERT_NE(worker.tid(), 0);
    const std::vector<int> allowed = processors_of(0);
    DrivenShare driven(worker.tid());
    ASSERT_TRUE(driven.share.shared());
    auto starve_and_let_go = [&] {
        const auto starved_for = driven.until(false, false);
        EXPECT_EQ(starved_for, DrivenShare::judging_span) << "let go after " << in_ms(starved_for) << " without a call";
        EXPECT_EQ(processors_of(static_cast<pid_t>(worker.tid())), allowed) << "let go, it may run anywhere";
    };
    struct LetGo {
        std::chrono::milliseconds expected;
        bool calls; // whether calls come while it is let go
    };
    const LetGo growing[] = {{40ms, true}, {80ms, false}, {160ms, true}, {320ms, false}, {640ms, true},
        {1000ms, false}, {1000ms, true}};
    for (const LetGo& let_go : growing) {
        SCOPED_TRACE(testing::Message() << "let go for " << let_go.expected.count() << " ms, calls " << let_go.calls);
        starve_and_let_go();
        const auto let_go_for = driven.until(true, let_go.calls);
        EXPECT_GE(let_go_for, let_go.expected) << "held again after " << in_ms(let_go_for);
        EXPECT_LT(let_go_for, let_go.expected + DrivenShare::check_interval) << "held again after " << in_ms(let_go_for);
        EXPECT_EQ(processors_of(static_cast<pid_t>(worker.tid())).size(), 1u) << "held again";
    }
    // A hold that lasts two judging spans, the UI thread moving between two processors
    // at each check (the worker following it), then a starved span.
    int check = 0;
    driven.calls_for(2 * DrivenShare::judging_span, [&] {
        test::hold_this_thread({allowed[check++ % 2]});
    });
    test::hold_this_thread(allowed);
    ASSERT_TRUE(driven.share.shared());
    starve_and_let_go();
    const auto let_go_for = driven.until(true, true);
    EXPECT_EQ(let_go_for, DrivenShare::judging_span) << "after a hold that lasted, held again after " << in_ms(let_go_for);
}

// A new worker's calls: the worker before it, held until then, may run anywhere again.
TEST(ProcessorShare, ANewWorkersPredecessorRunsAnywhereAgain)
{
    ReportingThread first, second;
    ASSERT_NE(first.tid(), 0);
    ASSERT_NE(second.tid(), 0);
    const std::vector<int> allowed = processors_of(0);
    platform::ProcessorShare share;
    share.call_from(first.tid());
    ASSERT_EQ(processors_of(static_cast<pid_t>(first.tid())).size(), 1u);
    share.call_from(second.tid());
    EXPECT_TRUE(share.shared());
    EXPECT_EQ(processors_of(static_cast<pid_t>(second.tid())).size(), 1u);
    EXPECT_EQ(processors_of(static_cast<pid_t>(first.tid())), allowed);
}

// A thread number that is another program's (an ended worker's number may have gone to one):
// the system's hold refuses it, and its set stays as that program made it.
TEST(ProcessorHold, AnotherProgramsThreadIsNeitherHeldNorLetGo)
{
    const std::vector<int> allowed = processors_of(0);
    if (allowed.size() < 2)
        GTEST_SKIP() << "one processor";
    const pid_t other = fork();
    if (other == 0) {
        for (;;)
            pause();
    }
    ASSERT_GT(other, 0);
    // This thread on another processor than the other program, so that a let-go would show.
    test::hold_this_thread({allowed.back()});
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(allowed.front(), &set);
        EXPECT_EQ(sched_setaffinity(other, sizeof set, &set), 0);
    }
    EXPECT_FALSE(platform::os::hold_to_processor(other, allowed.back()));
    EXPECT_EQ(processors_of(other), std::vector<int>{allowed.front()}) << "held by the hold";
    platform::os::let_run_anywhere(other);
    EXPECT_EQ(processors_of(other), std::vector<int>{allowed.front()}) << "let run where this thread may";
    test::hold_this_thread(allowed);
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
}

TEST(HandOff, AWorkerThatCannotBeHeldIsLeftAsItWas)
{
    platform::os::ThreadId gone = 0;
    std::thread([&] { gone = platform::os::this_thread(); }).join();
    // A joined thread is still in the process for a moment while the kernel ends it.
    const std::string task = "/proc/self/task/" + std::to_string(gone);
    ASSERT_TRUE(test::eventually([&] { return access(task.c_str(), F_OK) != 0; }, std::chrono::seconds(5)));
    platform::ProcessorShare share;
    share.call_from(gone);
    EXPECT_FALSE(share.shared());
}

} // namespace
