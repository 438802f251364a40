// A handed-over call's completion on Windows: a flag under the slim lock and its condition variable.
#include "os/Lock.h"

namespace platform {

void Completion::wait()
{
    std::unique_lock lock(state_.mutex);
    state_.given.wait(lock, [this] { return state_.done; });
}

void Completion::give()
{
    // Woken under the lock: the waiter, which may destroy this as soon as its wait returns,
    // cannot return before the wake has been given.
    std::lock_guard lock(state_.mutex);
    state_.done = true;
    state_.given.notify_all();
}

} // namespace platform
