#include "os/Lock.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

void Completion::wait()
{
    std::uint32_t state = state_.load(std::memory_order_acquire);
    while (state != given) {
        if (state == not_given && !state_.compare_exchange_weak(state, sleeping, std::memory_order_acquire))
            continue;
        // Sleeps only while the state is still `sleeping`; a give() in between makes it return.
        syscall(SYS_futex, &state_, FUTEX_WAIT_PRIVATE, sleeping, nullptr, nullptr, 0);
        state = state_.load(std::memory_order_acquire);
    }
}

void Completion::give()
{
    // The waiter may return, and its completion go, as soon as the state is `given`: the wake
    // only names the address, and a waiter that a stale wake reaches looks at its state again.
    if (state_.exchange(given, std::memory_order_release) == sleeping)
        syscall(SYS_futex, &state_, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

} // namespace platform
