#include "platform/HandOff.h"

#include <algorithm>
#include <chrono>
#include <sched.h>

namespace platform {

namespace {

constexpr auto next_call_lookout = std::chrono::microseconds(30);
constexpr auto longest_batch = std::chrono::milliseconds(2);

// Looking out for the next call only helps when the worker can run meanwhile, on another
// processor; on a single one it would only keep the worker waiting.
bool several_processors()
{
    cpu_set_t allowed;
    return sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 1;
}

} // namespace

void HandOffQueue::call(const void* caller, const std::function<void()>& call)
{
    Request request{caller, &call, nullptr};
    std::function<void()> waker;
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(&request);
        pending_count_.store(pending_.size(), std::memory_order_release);
        if (!waker_notified_ && waker_) {
            waker_notified_ = true;
            waker = waker_;
        }
    }
    ui_wakeup_.notify_all();
    if (waker)
        waker();

    std::unique_lock lock(mutex_);
    worker_wakeup_.wait(lock, [&] { return request.done; });
    if (request.error)
        std::rethrow_exception(request.error);
}

void HandOffQueue::run_pending()
{
    using Clock = std::chrono::steady_clock;
    static const bool worth_looking_out = several_processors();
    // Inside a call its worker is blocked, so no next call can come while it runs.
    const bool outermost = running_callers_.empty();
    const bool look_out = worth_looking_out && outermost;
    const auto batch_end = Clock::now() + longest_batch;
    for (bool ran = false;; ran = true) {
        if (ran && look_out) {
            const auto lookout_end = std::min(Clock::now() + next_call_lookout, batch_end);
            while (pending_count_.load(std::memory_order_acquire) == 0 && Clock::now() < lookout_end) {
            }
        }
        Request* request;
        {
            std::unique_lock lock(mutex_);
            if (pending_.empty()) {
                waker_notified_ = false;
                return;
            }
            if (outermost && Clock::now() >= batch_end) {
                // Back to the event loop, which is woken to call again for what is pending.
                auto waker = waker_;
                lock.unlock();
                if (waker)
                    waker();
                return;
            }
            request = pending_.front();
            pending_.pop_front();
            pending_count_.store(pending_.size(), std::memory_order_relaxed);
        }
        running_callers_.push_back(request->caller);
        try {
            (*request->call)();
        } catch (...) {
            request->error = std::current_exception();
        }
        running_callers_.pop_back();
        ++calls_run_;
        {
            std::lock_guard lock(mutex_);
            request->done = true;
        }
        worker_wakeup_.notify_all();
    }
}

void HandOffQueue::wait(const std::function<bool()>& ready, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    ui_wakeup_.wait_for(lock, timeout, [&] { return !pending_.empty() || ready(); });
}

void HandOffQueue::wake_waiters()
{
    {
        std::lock_guard lock(mutex_);
    }
    ui_wakeup_.notify_all();
}

void HandOffQueue::set_waker(std::function<void()> waker)
{
    std::lock_guard lock(mutex_);
    waker_ = std::move(waker);
    waker_notified_ = false;
}

bool HandOffQueue::running_call_of(const void* caller) const
{
    return std::find(running_callers_.begin(), running_callers_.end(), caller)
        != running_callers_.end();
}

HandOffQueue& hand_offs()
{
    // Never destroyed: a library may end the process with exit() while a worker waits in the
    // queue, and destroying a condition variable that has a waiter hangs.
    static auto* queue = new HandOffQueue;
    return *queue;
}

} // namespace platform
