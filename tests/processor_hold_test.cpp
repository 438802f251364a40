// The system's hold of a thread to one processor, as the processor share uses it, on every
// system that has one: a held thread runs on that processor alone, and where it is told.
#include "platform/Os.h"
#include "support.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A thread that says, again and again, which processor it runs on.
class ReportingThread {
public:
    ReportingThread()
        : thread_([this] {
              tid_ = platform::os::this_thread();
              while (!stop_) {
                  on_ = platform::os::current_processor();
                  std::this_thread::sleep_for(1ms);
              }
          })
    {
        test::eventually([this] { return tid_ != 0; }, 5s);
    }
    ~ReportingThread()
    {
        stop_ = true;
        thread_.join();
    }
    platform::os::ThreadId tid() const { return tid_; }
    int on() const { return on_; }

private:
    std::atomic<platform::os::ThreadId> tid_{0};
    std::atomic<int> on_{-1};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(ProcessorHold, AHeldThreadRunsOnThatProcessorAlone)
{
    if (!platform::os::can_hold_threads() || !platform::os::several_processors())
        GTEST_SKIP() << "no processor to hold a thread to but one";
    ReportingThread thread;
    ASSERT_NE(thread.tid(), 0);
    // Two processors this process may use: a hold elsewhere is refused.
    std::vector<int> held_on;
    for (int processor = 0; processor < 64 && held_on.size() < 2; ++processor) {
        if (platform::os::hold_to_processor(thread.tid(), processor))
            held_on.push_back(processor);
    }
    ASSERT_EQ(held_on.size(), 2u) << "the system refused to hold the thread";
    for (int processor : {held_on[1], held_on[0], held_on[1]}) {
        SCOPED_TRACE(processor);
        ASSERT_TRUE(platform::os::hold_to_processor(thread.tid(), processor));
        EXPECT_TRUE(test::eventually([&] { return thread.on() == processor; }, 5s))
            << "it runs on " << thread.on();
        for (int look = 0; look < 20; ++look) {
            std::this_thread::sleep_for(1ms);
            EXPECT_EQ(thread.on(), processor);
        }
    }
    platform::os::let_run_anywhere(thread.tid());
}

} // namespace
