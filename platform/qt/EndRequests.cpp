/*
 * Turns SIGTERM, SIGINT and SIGHUP into a wake on the descriptor of a Wakeup, so the handler
 * itself does almost nothing.
 */
#include "platform/qt/EndRequests.h"

#include "platform/qt/Wakeup.h"

#include <atomic>
#include <csignal>

namespace platform {

namespace {

std::atomic<int> end_request_fd{-1};

void on_end_request(int)
{
    if (int fd = end_request_fd.load(); fd >= 0)
        Wakeup::wake(fd);
}

} // namespace

void catch_end_requests(const Wakeup& wakeup)
{
    end_request_fd = wakeup.Fd();
    struct sigaction action = {};
    action.sa_handler = on_end_request;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

void ignore_end_requests()
{
    // The handlers stay installed, so later signals do nothing instead of ending the process.
    end_request_fd = -1;
}

} // namespace platform
