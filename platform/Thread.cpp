/*
 * Runs Execute on a worker thread that Resume starts, and lets another thread wait for its end
 * while still serving its calls. Synchronize blocks the worker until its call has been run from
 * the hand-off queue, so WaitFor keeps running that queue until Run sets finished_, and only then
 * joins.
 */
#include "platform/Thread.h"

#include "platform/HandOff.h"

#include <pthread.h>
#include <sched.h>
#include <stdexcept>
#include <system_error>

using namespace std::chrono_literals;

TThread::TThread(bool CreateSuspended)
{
    if (!CreateSuspended)
        throw std::logic_error("a thread must be created suspended and then resumed");
}

TThread::~TThread()
{
    StopAndWait();
}

void TThread::StopAndWait()
{
    if (thread_.joinable()) {
        Terminate();
        WaitFor();
    }
}

void TThread::Resume()
{
    // A thread runs once: Resume does nothing while it runs or after it has finished.
    if (!thread_.joinable() && !finished_)
        thread_ = std::thread(&TThread::Run, this);
}

void TThread::Terminate()
{
    terminated_ = true;
}

void TThread::WaitFor()
{
    if (!thread_.joinable())
        return;
    auto& queue = platform::hand_offs();
    // The worker stays blocked until that call returns, so finished_ could never become true.
    if (queue.running_call_of(this))
        throw std::logic_error("a thread cannot be waited for from inside its own hand-off");
    while (!finished_) {
        queue.run_pending();
        queue.wait([this] { return finished_.load(); }, 10ms);
    }
    thread_.join();
}

void TThread::Synchronize(const std::function<void()>& method)
{
    platform::hand_offs().call(this, method);
}

TThreadPriority TThread::GetPriority() const
{
    return priority_;
}

void TThread::SetPriority(const TThreadPriority& priority)
{
    priority_ = priority;
    if (thread_.joinable())
        ApplyPriority(thread_.native_handle());
}

bool TThread::GetFinished() const
{
    return finished_;
}

std::exception_ptr TThread::GetFatalException() const
{
    return finished_ ? fatal_exception_ : nullptr;
}

bool TThread::GetTerminated() const
{
    return terminated_;
}

void TThread::Run()
{
    try {
        ApplyPriority(pthread_self());
        Execute();
    } catch (...) {
        fatal_exception_ = std::current_exception();
    }
    // Set after fatal_exception_, which GetFatalException reads only once this is true. The wake
    // spares WaitFor the rest of its 10 ms.
    finished_ = true;
    platform::hand_offs().wake_waiters();
}

void TThread::ApplyPriority(std::thread::native_handle_type handle) const
{
    sched_param parameter{};
    int policy = priority_ == tpIdle ? SCHED_IDLE : SCHED_OTHER;
    if (int error = pthread_setschedparam(handle, policy, &parameter))
        throw std::system_error(error, std::generic_category(), "cannot set the thread's priority");
}
