#include "os/Lock.h"

namespace platform {

void Completion::wait()
{
    std::unique_lock lock(mutex_);
    given_.wait(lock, [this] { return done_; });
}

void Completion::give()
{
    // Woken under the lock: the waiter, which may destroy this as soon as its wait returns,
    // cannot return before the wake has been given.
    std::lock_guard lock(mutex_);
    done_ = true;
    given_.notify_all();
}

} // namespace platform
