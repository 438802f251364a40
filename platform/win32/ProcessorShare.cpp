// Windows: the worker is never held to the UI thread's processor (the scheduler there moves
// waking threads to the waker's processor of its own accord); the hand-off looks out for the
// next call where the process has several processors.
#include "platform/ProcessorShare.h"

namespace platform {

void ProcessorShare::call_from(os::ThreadId tid)
{
    worker_ = tid;
}

void ProcessorShare::missed() {}

void ProcessorShare::check(std::uint64_t /*calls_run*/) {}

} // namespace platform
