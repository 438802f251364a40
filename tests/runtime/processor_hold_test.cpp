// The system's hold of a thread to one processor, as the processor share uses it, on every
// system that has one: a held thread runs on that processor alone, and where it is told.
#include "os/Os.h"
#include "support.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#ifdef _WIN32
#include <windows.h>
#endif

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

#ifdef _WIN32
// A thread let run anywhere again runs on the process's processors, not on the system's: with
// the process held to fewer than the system has, Windows refuses a thread a mask beyond them,
// and the thread would stay held.
TEST(ProcessorHold, AThreadLetGoRunsOnTheProcessorsOfTheProcess)
{
    HANDLE process = GetCurrentProcess();
    DWORD_PTR process_mask = 0, system_mask = 0;
    ASSERT_TRUE(GetProcessAffinityMask(process, &process_mask, &system_mask));
    const DWORD_PTR first = process_mask & -process_mask;
    const DWORD_PTR second = (process_mask & ~first) & -(process_mask & ~first);
    if (!second)
        GTEST_SKIP() << "one processor";
    const DWORD_PTR two = first | second;
    ASSERT_TRUE(SetProcessAffinityMask(process, two));
    {
        ReportingThread thread;
        ASSERT_NE(thread.tid(), 0);
        int held_on = 0;
        while (!((DWORD_PTR{1} << held_on) & second))
            ++held_on;
        EXPECT_TRUE(platform::os::hold_to_processor(thread.tid(), held_on));
        platform::os::let_run_anywhere(thread.tid());
        HANDLE handle = OpenThread(THREAD_SET_INFORMATION | THREAD_QUERY_INFORMATION, FALSE, static_cast<DWORD>(thread.tid()));
        ASSERT_NE(handle, nullptr);
        // Setting a mask gives the one before it.
        const DWORD_PTR was = SetThreadAffinityMask(handle, two);
        EXPECT_EQ(was, two) << "the thread may run on " << std::hex << was << ", the process on " << two;
        CloseHandle(handle);
    }
    SetProcessAffinityMask(process, process_mask);
}
#endif

} // namespace
