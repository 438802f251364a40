// Requests to end the program from outside it, by signals.
#include "ui/qt/EndRequests.h"

#include "os/Os.h"
#include "ui/qt/Wakeup.h"

#include <atomic>

namespace platform::qt {

namespace {

// The wake a request to end the program makes: a Wakeup's eventfd while the application peer
// lives, -1 before and after. It is the process's own, not the backend's state: a signal
// handler may run on another thread while the state goes, and may touch only a lock-free
// atomic of static storage.
std::atomic<int> end_request_fd{-1};

void on_end_request(int)
{
    if (int fd = end_request_fd.load(); fd >= 0)
        Wakeup::wake(fd);
}

} // namespace

void wake_on_end_requests(const Wakeup& wakeup)
{
    end_request_fd = wakeup.fd();
    platform::os::catch_end_requests(on_end_request, false);
}

void ignore_end_requests()
{
    end_request_fd = -1;
}

} // namespace platform::qt
