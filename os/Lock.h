// What the hand-off waits on: a lock, a condition variable and the end of one handed-over
// call, each of the kind that serves best on the system built for (LockTypes.h in the system's
// folder says which, and why).
#pragma once

#include "LockTypes.h"

namespace platform {

// The end of one handed-over call, which the worker sleeps on until the UI thread gives it.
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
    CompletionState state_;
};

} // namespace platform
