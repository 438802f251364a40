// The system's hold of a thread to one processor, where Windows keeps the process to fewer
// processors than the system has.
#include "os/Os.h"
#include "processor_threads.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

using test::ReportingThread;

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

} // namespace
