// The hand-off and the thread class. The hand-off queue is driven by plain threads here, as
// ThreadSanitizer needs; the thread class by the real UI thread of the test run.
#include "platform/Abort.h"
#include "platform/HandOff.h"
#include "platform/Thread.h"
#include "support.h"

#include <QCoreApplication>
#include <algorithm>
#include <gtest/gtest.h>
#include <sched.h>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;

namespace {

TEST(HandOff, TheCallerBlocksUntilTheCallHasRunOnTheOtherThread)
{
    test::Watchdog watchdog(10s, "the hand-off");
    platform::HandOffQueue queue;
    std::atomic<bool> returned{false};
    std::thread::id ran_on;
    std::thread worker([&] {
        queue.call(nullptr, [&] { ran_on = std::this_thread::get_id(); });
        returned = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(returned);
    ASSERT_TRUE(test::eventually([&] { return returned.load(); }, 5s, [&] {
        queue.wait([] { return false; }, 10ms);
        queue.run_pending();
    }));
    worker.join();
    EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST(HandOff, AnExceptionOfTheCallIsRaisedAgainInTheCaller)
{
    test::Watchdog watchdog(10s, "the hand-off");
    platform::HandOffQueue queue;
    std::string caught;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        try {
            queue.call(nullptr, [] { throw std::runtime_error("from the call"); });
        } catch (const std::runtime_error& error) {
            caught = error.what();
        }
        done = true;
    });
    ASSERT_TRUE(test::eventually([&] { return done.load(); }, 5s, [&] {
        queue.wait([] { return false; }, 10ms);
        queue.run_pending();
    }));
    worker.join();
    EXPECT_EQ(caught, "from the call");
}

TEST(HandOff, ManyWorkersAreServedInTurn)
{
    test::Watchdog watchdog(20s, "the hand-offs");
    platform::HandOffQueue queue;
    int counter = 0; // touched only on this thread, through the calls
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            for (int i = 0; i < 2000; ++i)
                queue.call(nullptr, [&] { ++counter; });
        });
    while (counter < 8000) {
        queue.wait([] { return false; }, 10ms);
        queue.run_pending();
    }
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(counter, 8000);
}

// A worker in the generator's shape: hands a call over, again and again, until terminated.
class Looper : public TThread {
public:
    Looper() : TThread(true) {}
    ~Looper() override { StopAndWait(); }
    std::function<void()> body = [] {};
    std::atomic<int> calls{0};
    std::atomic<bool> started{false};
    std::atomic<int> policy{-1};

protected:
    void Execute() override
    {
        started = true;
        policy = sched_getscheduler(0);
        do
            Synchronize([this] {
                ++calls;
                body();
            });
        while (!Terminated);
    }
};

void pump()
{
    QCoreApplication::processEvents();
}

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
    std::atomic<platform::os::ThreadId> tid{0};
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        tid = platform::os::this_thread();
        while (!stop)
            std::this_thread::sleep_for(1ms);
    });
    ASSERT_TRUE(test::eventually([&] { return tid != 0; }, 5s));
    const std::vector<int> allowed = processors_of(0);
    platform::ProcessorShare share;
    share.check(0);
    share.call_from(tid);
    EXPECT_TRUE(share.shared());
    EXPECT_EQ(processors_of(tid).size(), 1u);
    // No call for a while: far fewer than a shared processor gives.
    std::this_thread::sleep_for(10ms);
    share.check(1);
    EXPECT_FALSE(share.shared());
    EXPECT_EQ(processors_of(tid), allowed) << "let go, it may run anywhere the process may";
    share.call_from(tid);
    EXPECT_FALSE(share.shared()) << "held again at once";
    EXPECT_TRUE(test::eventually([&] {
        share.check(1);
        share.call_from(tid);
        return share.shared();
    }, 5s)) << "never held again";
    stop = true;
    worker.join();
}

TEST(HandOff, AWorkerThatCannotBeHeldIsLeftAsItWas)
{
    platform::os::ThreadId gone = 0;
    std::thread([&] { gone = platform::os::this_thread(); }).join();
    platform::ProcessorShare share;
    share.call_from(gone);
    EXPECT_FALSE(share.shared());
}

TEST(Thread, DoesNotRunUntilResumed)
{
    Looper looper;
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(looper.started);
    looper.Resume();
    EXPECT_TRUE(test::eventually([&] { return looper.calls > 10; }, 5s, pump));
}

// A thread is only ever created suspended: the flag's type takes `true` and nothing else.
template <bool suspended>
concept creatable = requires { typename std::integral_constant<bool, (TCreateSuspended(suspended), true)>; };
static_assert(creatable<true>);
static_assert(!creatable<false>, "a thread created running would start before its object is complete");

TEST(Thread, PriorityMapsToTheLinuxPolicy)
{
    struct Case {
        TThreadPriority priority;
        int policy;
    };
    for (Case c : {Case{tpIdle, SCHED_IDLE}, Case{tpNormal, SCHED_OTHER}}) {
        Looper looper;
        looper.Priority = c.priority;
        EXPECT_EQ(static_cast<TThreadPriority>(looper.Priority), c.priority);
        looper.Resume();
        ASSERT_TRUE(test::eventually([&] { return looper.policy >= 0; }, 5s, pump));
        EXPECT_EQ(looper.policy, c.policy);
    }
}

TEST(Thread, DestructionReleasesAWorkerBlockedInAHandOff)
{
    test::Watchdog watchdog(10s, "destroying a thread blocked in a hand-off");
    for (int round = 0; round < 20; ++round) {
        auto looper = std::make_unique<Looper>();
        looper->Resume();
        ASSERT_TRUE(test::eventually([&] { return looper->started.load(); }, 5s));
        // The UI thread runs no events here: the worker is blocked in its hand-off, and the
        // destructor itself has to serve it.
        std::this_thread::sleep_for(1ms);
        looper.reset();
    }
}

TEST(Thread, AnExceptionInAHandOffEndsTheWorkerAndIsHeld)
{
    Looper looper;
    looper.body = [] { Abort(); };
    looper.Resume();
    ASSERT_TRUE(test::eventually([&] { return static_cast<bool>(looper.Finished); }, 5s, pump));
    EXPECT_EQ(looper.calls, 1);
    std::exception_ptr held = looper.FatalException;
    EXPECT_THROW(std::rethrow_exception(held), EAbort);
}

TEST(Thread, WaitingForAWorkerFromInsideItsOwnHandOffFailsInsteadOfDeadlocking)
{
    Looper looper;
    std::atomic<bool> refused{false};
    looper.body = [&] {
        try {
            looper.WaitFor();
        } catch (const std::logic_error&) {
            refused = true;
            throw;
        }
    };
    looper.Resume();
    EXPECT_TRUE(test::eventually([&] { return refused.load(); }, 5s, pump));
}

} // namespace
