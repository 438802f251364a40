// Requests to end the program from outside it, by signals.
#include "ui/qt/EndRequests.h"

#include "os/Os.h"
#include "ui/qt/State.h"
#include "ui/qt/Wakeup.h"

namespace platform::qt {

namespace {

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
