// A worker thread in the style the generator is written in: created suspended, given a priority,
// resumed, told to terminate through a flag that Execute polls, handing methods to the UI thread
// with Synchronize, and destroyed with a wait for its end.
#pragma once

#include "runtime/Property.h"

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

enum TThreadPriority {
    tpIdle,   // runs only when nothing else wants the processor
    tpNormal, // the system's default
};

// The flag a thread is created with. The OS thread does not exist until Resume: a thread can
// only be created suspended, because Execute may only run once the derived object is complete,
// and C++ has no hook after construction to start it then. So the flag is `true`, and a
// `false` does not compile.
class TCreateSuspended {
public:
    consteval TCreateSuspended(bool suspended)
    {
        if (!suspended)
            throw "a thread is created suspended, then resumed";
    }
};

class TThread {
public:
    explicit TThread(TCreateSuspended CreateSuspended);
    // Sets the terminate flag and waits for the end as WaitFor does. By then the derived
    // object is already gone: a subclass whose Execute, or a hand-off of it, uses the
    // subclass's own members must call StopAndWait() in its own destructor.
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void Resume();
    void Terminate();
    // On the UI thread: blocks until Execute has ended, running pending hand-offs meanwhile so
    // that a worker blocked in one is released. It must not be called from inside one of this
    // thread's own hand-offs (the worker is waiting for that very call) and throws if it is,
    // unless the hand-off queue has let the worker go (HandOffQueue::release_running_calls).
    void WaitFor();

    Property<TThread, TThreadPriority> Priority{*this, &TThread::GetPriority, &TThread::SetPriority};
    ReadOnlyProperty<TThread, bool> Finished{*this, &TThread::GetFinished};
    // What ended Execute, if an exception did (the silent abort, typically); null otherwise.
    ReadOnlyProperty<TThread, std::exception_ptr> FatalException{*this, &TThread::GetFatalException};

protected:
    virtual void Execute() = 0;

    // Sets the terminate flag and waits for the end, running pending hand-offs meanwhile: what
    // the destructor of a subclass with members of its own calls first.
    void StopAndWait();

    // Runs `method` on the UI thread and blocks until it has returned; an exception it raised
    // is raised again here.
    template <class Derived>
    void Synchronize(void (Derived::*method)())
    {
        Synchronize([this, method] { (static_cast<Derived*>(this)->*method)(); });
    }
    void Synchronize(const std::function<void()>& method);

    ReadOnlyProperty<TThread, bool> Terminated{*this, &TThread::GetTerminated};

private:
    TThreadPriority GetPriority() const;
    void SetPriority(const TThreadPriority& priority);
    bool GetFinished() const;
    std::exception_ptr GetFatalException() const;
    bool GetTerminated() const;
    void Run();

    std::thread thread_;
    std::atomic<TThreadPriority> priority_{tpNormal};
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    std::exception_ptr fatal_exception_;
};
