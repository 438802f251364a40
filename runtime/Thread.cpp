/*
 * Runs a subclass's Execute on an OS thread and ends it cooperatively: one atomic flag asks it to
 * stop, another tells that it has. Run catches whatever Execute throws, so an exception ends the
 * worker and not the process. Waiting serves the hand-off queue until the finished flag is set,
 * and only then joins.
 */
#include "runtime/Thread.h"

#include "runtime/HandOff.h"
#include "os/Os.h"

#include <stdexcept>

using namespace std::chrono_literals;

TThread::TThread(TCreateSuspended /*CreateSuspended*/) {}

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
    // Once joined, the thread is no longer joinable, so `finished_` is what keeps a later Resume
    // from running Execute a second time.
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
        platform::os::set_idle_priority(thread_.native_handle(), priority_ == tpIdle);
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
        platform::os::set_own_idle_priority(priority_ == tpIdle);
        Execute();
    } catch (...) {
        fatal_exception_ = std::current_exception();
    }
    // Set only after the exception is stored: GetFatalException reads the pointer once this flag
    // is true, so the other order could show null for a failed run.
    finished_ = true;
    platform::hand_offs().wake_waiters();
}
