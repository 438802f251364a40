// The system's hold of a thread to one processor, as the processor share uses it, on every
// system that has one: a held thread runs on that processor alone, and where it is told.
#include "os/Os.h"
#include "processor_threads.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

using test::ReportingThread;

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
