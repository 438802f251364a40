// Linux's kinds of the hand-off's locks (os/Lock.h): the standard library's lock and condition
// variable, and a call's completion waited for on one word (the system's futex). That is
// cheaper than the lock and a condition variable: glibc's condition variable takes the lock
// back, on waking, marked as contended, so that releasing it costs the worker a second system
// call.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

using Mutex = std::mutex;
using ConditionVariable = std::condition_variable;

struct CompletionState {
    enum : std::uint32_t { not_given, given, sleeping };
    std::atomic<std::uint32_t> word{not_given};
};

} // namespace platform
