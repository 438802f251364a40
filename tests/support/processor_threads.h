// Threads for the tests of where threads run, known by the system's number for them once they
// run: one that says where it runs, and a worker that hands calls over back to back.
#pragma once

#include "eventually.h"
#include "os/Os.h"
#include "runtime/HandOff.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace test {

// A thread that says, again and again, which processor it runs on; a worker that hands nothing
// over, only there to be held and let go.
class ReportingThread {
public:
    ReportingThread()
        : thread_([this] {
              tid_ = platform::os::this_thread();
              while (!stop_) {
                  on_ = platform::os::current_processor();
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
        eventually([this] { return tid_ != 0; }, std::chrono::seconds(5));
    }
    ~ReportingThread()
    {
        stop_ = true;
        thread_.join();
    }
    ReportingThread(const ReportingThread&) = delete;
    ReportingThread& operator=(const ReportingThread&) = delete;
    // 0 if it never started.
    platform::os::ThreadId tid() const { return tid_; }
    int on() const { return on_; }

private:
    std::atomic<platform::os::ThreadId> tid_{0};
    std::atomic<int> on_{-1};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A worker that hands `queue` calls that do nothing, one after another, until it is stopped;
// the test's thread runs them as the UI thread does.
class BackToBackWorker {
public:
    explicit BackToBackWorker(platform::HandOffQueue& queue)
        : queue_(queue), thread_([this] {
              tid_ = platform::os::this_thread();
              while (!stop_)
                  queue_.call(nullptr, [] {});
              finished_ = true;
          })
    {
        eventually([this] { return tid_ != 0; }, std::chrono::seconds(5));
    }
    ~BackToBackWorker() { stop(); }
    BackToBackWorker(const BackToBackWorker&) = delete;
    BackToBackWorker& operator=(const BackToBackWorker&) = delete;
    platform::os::ThreadId tid() const { return tid_; }
    // Stops it, running its pending calls until it has ended (for a few seconds at most); gives
    // whether it ended in that time.
    bool stop()
    {
        stop_ = true;
        const bool ended = eventually([this] { return finished_.load(); }, std::chrono::seconds(5),
            [this] { queue_.run_pending(); });
        if (thread_.joinable())
            thread_.join();
        return ended;
    }

private:
    platform::HandOffQueue& queue_;
    std::atomic<platform::os::ThreadId> tid_{0};
    std::atomic<bool> stop_{false}, finished_{false};
    std::thread thread_;
};

} // namespace test
