// The hand-off and the thread class. The hand-off queue is driven by plain threads here, as
// ThreadSanitizer needs; the thread class by the real UI thread of the test run.
#include "runtime/Abort.h"
#include "platform/Application.h"
#include "runtime/HandOff.h"
#include "runtime/Thread.h"
#include "looper.h"
#include "support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;

namespace {

using test::Looper;
using test::pump;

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

// The process may have to end from inside a call (the session's end comes while a tick runs):
// the worker waiting for that call is let go with the error given, while the call still runs.
TEST(HandOff, AWorkerLetGoFromInsideItsCallGetsTheError)
{
    test::Watchdog watchdog(10s, "letting a worker go");
    platform::HandOffQueue queue;
    std::atomic<bool> aborted{false};
    std::atomic<bool> returned{false};
    bool running_before = false, running_after = true;
    std::thread worker([&] {
        try {
            queue.call(&worker, [&] {
                // Once let go, the worker frees this call's closure: what the call needs after
                // that it keeps on its own thread's stack.
                platform::HandOffQueue& own_queue = queue;
                const void* caller = &worker;
                std::atomic<bool>& ended = aborted;
                bool& after = running_after;
                running_before = own_queue.running_call_of(caller);
                own_queue.release_running_calls(std::make_exception_ptr(EAbort()));
                after = own_queue.running_call_of(caller);
                // The worker goes on while its call is still running.
                while (!ended)
                    std::this_thread::yield();
            });
        } catch (const EAbort&) {
            aborted = true;
        }
        returned = true;
    });
    ASSERT_TRUE(test::eventually([&] { return returned.load(); }, 5s, [&] {
        queue.wait([] { return false; }, 10ms);
        queue.run_pending();
    }));
    worker.join();
    EXPECT_TRUE(running_before);
    EXPECT_FALSE(running_after);
    EXPECT_TRUE(aborted);
    EXPECT_EQ(queue.calls_run(), 1u);
}

// Many short calls, each handed over as the worker goes to sleep after the last: the worker
// pauses a little between them (as long as the UI thread looks out for the next call, shorter,
// longer), and the UI thread sleeps until the queue's waker wakes it, as an event loop does. A
// wake that is lost, the worker's at its call's end or the UI thread's, stops them both: the
// UI thread then waits in vain for seconds. (On a loaded machine, where each wake takes its
// time, the worker stops after 10 s.)
TEST(HandOff, NoWakeIsLostAsTheWorkerGoesToSleepBetweenCalls)
{
    constexpr int most_calls = 30000;
    test::Watchdog watchdog(60s, "the hand-offs (a worker never woken from its call's end)");
    platform::HandOffQueue queue;
    std::mutex mutex;
    std::condition_variable woken;
    bool wake = false;
    queue.set_waker([&] {
        {
            std::lock_guard lock(mutex);
            wake = true;
        }
        woken.notify_one();
    });
    std::atomic<int> ran{0};
    bool worker_done = false;
    const auto stop_at = std::chrono::steady_clock::now() + 10s;
    std::thread worker([&] {
        for (int i = 0; i < most_calls && std::chrono::steady_clock::now() < stop_at; ++i) {
            queue.call(nullptr, [&] { ++ran; });
            switch (i % 4) {
            case 0:
                break;
            case 1:
                std::this_thread::yield();
                break;
            case 2:
                for (auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(20 + i % 50);
                     std::chrono::steady_clock::now() < until;) {
                }
                break;
            case 3:
                std::this_thread::sleep_for(std::chrono::microseconds(i % 200));
                break;
            }
        }
        {
            std::lock_guard lock(mutex);
            worker_done = true;
        }
        woken.notify_one();
    });
    for (;;) {
        std::unique_lock lock(mutex);
        if (!woken.wait_for(lock, 5s, [&] { return wake || worker_done; })) {
            ADD_FAILURE() << "no wake for 5 s after " << ran << " calls";
            break;
        }
        if (worker_done)
            break;
        wake = false;
        lock.unlock();
        queue.run_pending();
    }
    // The calls a lost wake left pending are run all the same, so that the worker can end; a
    // worker never woken from its call's end cannot, and the watchdog ends the run.
    EXPECT_TRUE(test::eventually([&] {
        std::lock_guard lock(mutex);
        return worker_done;
    }, 30s, [&] { queue.run_pending(); }));
    worker.join();
    EXPECT_GT(ran, 1000);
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

// Each call outlasts the UI thread's batch of calls, so every batch ends by time with a call of
// the other worker pending, and wakes the event loop for it. Processing the events handles the
// wake that was pending when it began, not the ones that its own calls bring, or it would
// return only once the workers stop.
TEST(Thread, ProcessingTheEventsReturnsWhileWorkersKeepHandingCallsOver)
{
    test::Watchdog watchdog(60s, "processing the events under two busy workers");
    constexpr int calls_each = 200;
    Looper first, second;
    for (Looper* looper : {&first, &second})
        looper->body = [looper] {
            std::this_thread::sleep_for(3ms);
            if (looper->calls >= calls_each)
                looper->Terminate();
        };
    first.Resume();
    second.Resume();
    ASSERT_TRUE(test::eventually([&] { return first.started && second.started; }, 5s));
    int most_in_one = 0;
    auto running = [&] { return !static_cast<bool>(first.Finished) && !static_cast<bool>(second.Finished); };
    for (int round = 0; round < 20 && running(); ++round) {
        const int before = first.calls + second.calls;
        Application->ProcessMessages();
        most_in_one = std::max(most_in_one, first.calls + second.calls - before);
    }
    EXPECT_LT(most_in_one, calls_each / 2) << "calls run in one processing of the events";
    ASSERT_TRUE(test::eventually([&] { return first.Finished && second.Finished; }, 30s, pump));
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

// The session's end, as it comes inside a tick: the worker, let go with the silent abort, ends,
// and can be waited for from inside the very call it was waiting for.
TEST(Thread, AWorkerLetGoFromInsideItsOwnHandOffCanBeWaitedFor)
{
    test::Watchdog watchdog(10s, "waiting for a worker let go");
    Looper looper;
    std::atomic<bool> waited{false};
    looper.body = [&] {
        platform::hand_offs().release_running_calls(std::make_exception_ptr(EAbort()));
        looper.WaitFor();
        waited = true;
    };
    looper.Resume();
    ASSERT_TRUE(test::eventually([&] { return waited.load(); }, 5s, pump));
    EXPECT_TRUE(looper.Finished);
    EXPECT_EQ(looper.calls, 1);
    std::exception_ptr held = looper.FatalException;
    EXPECT_THROW(std::rethrow_exception(held), EAbort);
}

} // namespace
