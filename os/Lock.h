// What the hand-off waits on. The lock and the condition variable are the standard library's,
// except on Windows, where MinGW's threads build them from slower parts (under Wine a hand-off
// on them takes three to four times as long) and Windows' own slim reader/writer lock and
// condition variable serve instead. A call's completion is the system's own wait on one word
// where there is one (Linux's futex), the lock and condition variable elsewhere.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

#ifdef _WIN32

class Mutex {
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;
    void lock() { AcquireSRWLockExclusive(&lock_); }
    bool try_lock() { return TryAcquireSRWLockExclusive(&lock_) != 0; }
    void unlock() { ReleaseSRWLockExclusive(&lock_); }
    SRWLOCK* native() { return &lock_; }

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
};

class ConditionVariable {
public:
    ConditionVariable() = default;
    ConditionVariable(const ConditionVariable&) = delete;
    ConditionVariable& operator=(const ConditionVariable&) = delete;
    void notify_one() { WakeConditionVariable(&condition_); }
    void notify_all() { WakeAllConditionVariable(&condition_); }

    template <class Predicate>
    void wait(std::unique_lock<Mutex>& lock, Predicate ready)
    {
        while (!ready())
            SleepConditionVariableSRW(&condition_, lock.mutex()->native(), INFINITE, 0);
    }

    template <class Rep, class Period, class Predicate>
    bool wait_for(std::unique_lock<Mutex>& lock, std::chrono::duration<Rep, Period> timeout, Predicate ready)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!ready()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return ready();
            SleepConditionVariableSRW(&condition_, lock.mutex()->native(), static_cast<DWORD>(left.count()), 0);
        }
        return true;
    }

private:
    CONDITION_VARIABLE condition_ = CONDITION_VARIABLE_INIT;
};

#else

using Mutex = std::mutex;
using ConditionVariable = std::condition_variable;

#endif

// The end of one handed-over call, which the worker sleeps on until the UI thread gives it.
// Cheaper than the lock and a condition variable: glibc's condition variable takes the lock
// back, on waking, marked as contended, so that releasing it costs the worker a second system
// call.
class Completion {
public:
    Completion() = default;
    Completion(const Completion&) = delete;
    Completion& operator=(const Completion&) = delete;
    // Returns once give() has been called, at once if it already has been.
    void wait();
    // Wakes the thread in wait(), if it sleeps there. What the giver wrote before is seen by the
    // waiter after its wait.
    void give();

private:
#ifdef _WIN32
    Mutex mutex_;
    ConditionVariable given_;
    bool done_ = false;
#else
    enum : std::uint32_t { not_given, given, sleeping };
    std::atomic<std::uint32_t> state_{not_given};
#endif
};

} // namespace platform
