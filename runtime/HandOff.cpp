#include "runtime/HandOff.h"

#include <algorithm>
#include <chrono>

namespace platform {

namespace {

constexpr auto next_call_lookout = std::chrono::microseconds(30);
constexpr auto next_call_wait = std::chrono::microseconds(200);
constexpr auto longest_batch = std::chrono::milliseconds(2);

} // namespace

void HandOffQueue::call(const void* caller, const std::function<void()>& call)
{
    Request request{caller, os::this_thread(), &call, nullptr, {}};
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

    request.done.wait();
    if (request.error)
        std::rethrow_exception(request.error);
}

void HandOffQueue::run_pending()
{
    // Inside a call its worker is blocked, so no next call can come while it runs: only the
    // outermost run looks out for one, and only it hands the rest back to the event loop.
    // Looking out for the next call only helps when the worker can run meanwhile, on another
    // processor; on the same one it would only keep the worker waiting.
    static const bool worth_looking_out = os::several_processors();
    const bool outermost = running_.empty();
    const auto batch_end = Clock::now() + longest_batch;
    while (Request* request = next_request(outermost, batch_end)) {
        run(*request);
        if (!outermost)
            continue;
        if (share_.shared()) {
            wait_for_next_call();
        } else if (worth_looking_out) {
            look_out_for_next_call(batch_end);
        }
    }
}

HandOffQueue::Request* HandOffQueue::next_request(bool outermost, Clock::time_point batch_end)
{
    std::unique_lock lock(mutex_);
    if (pending_.empty()) {
        waker_notified_ = false;
        return nullptr;
    }
    if (outermost && Clock::now() >= batch_end) {
        // Back to the event loop, which is woken to call again for what is pending.
        auto waker = waker_;
        lock.unlock();
        if (waker)
            waker();
        return nullptr;
    }
    Request* request = pending_.front();
    pending_.pop_front();
    pending_count_.store(pending_.size(), std::memory_order_relaxed);
    return request;
}

void HandOffQueue::run(Request& request)
{
    share_.call_from(request.thread);
    running_.push_back(&request);
    std::exception_ptr error;
    try {
        (*request.call)();
    } catch (...) {
        error = std::current_exception();
    }
    const bool let_go = running_.back() == nullptr;
    running_.pop_back();
    ++calls_run_;
    // A worker that was let go has left the request, which lived in its own frame.
    if (let_go)
        return;
    request.error = std::move(error);
    request.done.give();
}

void HandOffQueue::look_out_for_next_call(Clock::time_point batch_end) const
{
    const auto until = std::min(Clock::now() + next_call_lookout, batch_end);
    while (pending_count_.load(std::memory_order_acquire) == 0 && Clock::now() < until) {
    }
}

void HandOffQueue::wait_for_next_call() const
{
    // Giving the processor up is all it takes: the worker, at the lowest priority, runs on it
    // only when nothing else wants it, and is back with its next call at once. Sleeping on the
    // condition variable would cost a wake on each side. The worker itself does sleep while its
    // call runs: a thread at the lowest priority that never slept would fall so far behind in
    // the scheduler's reckoning that this yield would no longer hand it the processor; woken,
    // it stands at the front again.
    // A call that does not come by then is kept by another program holding the processor: the
    // UI thread goes back to its event loop, to be woken by the call when it comes.
    const auto until = Clock::now() + next_call_wait;
    while (pending_count_.load(std::memory_order_acquire) == 0 && Clock::now() < until)
        os::yield_processor();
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
    return std::any_of(running_.begin(), running_.end(),
        [&](const Request* running) { return running && running->caller == caller; });
}

void HandOffQueue::release_running_calls(std::exception_ptr error)
{
    for (Request*& running : running_) {
        if (!running)
            continue;
        running->error = error;
        running->done.give();
        running = nullptr;
    }
}

HandOffQueue& hand_offs()
{
    // Never destroyed: a library may end the process with exit() while a worker waits in the
    // queue, and destroying a condition variable that has a waiter hangs.
    static auto* queue = new HandOffQueue;
    return *queue;
}

} // namespace platform
