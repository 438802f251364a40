// The queue of calls that worker threads hand to the UI thread and wait for. It is built on no
// toolkit, only on the standard library's atomics and the locks of os/Lock.h, so that
// ThreadSanitizer sees every synchronisation it makes on Linux (it cannot see inside Qt's own
// locks), and it can be tested with plain threads.
#pragma once

#include "os/Lock.h"
#include "runtime/ProcessorShare.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <vector>

namespace platform {

class HandOffQueue {
public:
    // On a worker: runs `call` on the UI thread and blocks until it has returned. An exception
    // that `call` raised is raised again here. `caller` identifies the worker's thread object.
    void call(const void* caller, const std::function<void()>& call);

    // On the UI thread: runs the pending calls, in the order they were handed over, with the
    // worker held to the UI thread's processor (ProcessorShare). A worker that runs elsewhere
    // and hands calls over back to back has its next one ready a few microseconds after the
    // last returned, so the UI thread then looks out for it that long before it goes back to
    // its event loop, which would cost a second wake-up per call; it goes back at least every
    // couple of milliseconds all the same.
    void run_pending();

    // On the UI thread, every few milliseconds where the system lets a worker be held
    // (ProcessorShare::can_hold): follows the UI thread's processor with the worker, and lets
    // the worker go when it is starved there.
    void check_processor_share() { share_.check(calls_run_); }

    // On the UI thread: blocks until a call is pending or `ready()` holds, at most `timeout`.
    void wait(const std::function<bool()>& ready, std::chrono::milliseconds timeout);

    // Makes a wait() look at its condition again; a thread calls it when it ends.
    void wake_waiters();

    // How a worker gets the UI thread's attention (the application wakes its event loop). It is
    // called once for a batch of calls, and never while the queue's lock is held.
    void set_waker(std::function<void()> waker);

    // On the UI thread: whether it is running, right now, a call handed over by `caller`.
    bool running_call_of(const void* caller) const;

    // On the UI thread, when the process is to end from inside the calls it is running (the
    // session's end may come while a tick processes events): their workers are let go as
    // though each call had raised `error`, so that they can end before the process does. From
    // then on a call must not touch what its worker handed over (the worker may have freed it);
    // should it return after all, it is not answered again.
    void release_running_calls(std::exception_ptr error);

    // On the UI thread: how many calls it has run so far.
    std::uint64_t calls_run() const { return calls_run_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Request {
        const void* caller;
        os::ThreadId thread;
        const std::function<void()>* call;
        std::exception_ptr error;
        Completion done;
    };

    // The next call to run, or null when none is pending or the batch is over.
    Request* next_request(bool outermost, Clock::time_point batch_end);
    // Runs `request` and releases the worker that waits for it.
    void run(Request& request);
    // Both wait a few microseconds for the worker's next call, which a worker that hands calls
    // over back to back has ready by then: cheaper than going back to the event loop to be
    // woken. A worker on another processor is looked out for without sleeping.
    void look_out_for_next_call(Clock::time_point batch_end) const;
    // A worker on this processor runs only while the UI thread gives the processor up.
    void wait_for_next_call() const;

    Mutex mutex_;
    ConditionVariable ui_wakeup_;
    std::deque<Request*> pending_;
    std::atomic<std::size_t> pending_count_{0}; // pending_.size(), to look at without the lock
    bool waker_notified_ = false;
    std::function<void()> waker_;
    std::vector<Request*> running_; // UI thread only; calls can nest; null once let go
    std::uint64_t calls_run_ = 0;   // UI thread only
    ProcessorShare share_;          // UI thread only
};

// The process's one queue: there is one UI thread.
HandOffQueue& hand_offs();

} // namespace platform
