#include "platform/HandOff.h"

#include <algorithm>

namespace platform {

void HandOffQueue::call(const void* caller, const std::function<void()>& call)
{
    Request request{caller, &call, nullptr};
    std::function<void()> waker;
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(&request);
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
    for (;;) {
        Request* request;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) {
                waker_notified_ = false;
                return;
            }
            request = pending_.front();
            pending_.pop_front();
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
    static HandOffQueue queue;
    return queue;
}

} // namespace platform
