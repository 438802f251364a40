// A handed-over call's completion on Linux: the caller sleeps on one word, the futex.
#include "os/Lock.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

void Completion::wait()
{
    auto& word = state_.word;
    std::uint32_t state = word.load(std::memory_order_acquire);
    while (state != CompletionState::given) {
        if (state == CompletionState::not_given
            && !word.compare_exchange_weak(state, CompletionState::sleeping, std::memory_order_acquire))
            continue;
        // Sleeps only while the state is still `sleeping`; a give() in between makes it return.
        syscall(SYS_futex, &word, FUTEX_WAIT_PRIVATE, CompletionState::sleeping, nullptr, nullptr, 0);
        state = word.load(std::memory_order_acquire);
    }
}

void Completion::give()
{
    // The waiter may return, and its completion go, as soon as the state is `given`: the wake
    // only names the address, and a waiter that a stale wake reaches looks at its state again.
    if (state_.word.exchange(CompletionState::given, std::memory_order_release) == CompletionState::sleeping)
        syscall(SYS_futex, &state_.word, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

} // namespace platform
