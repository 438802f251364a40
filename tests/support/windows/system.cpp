/*
 * Answers the tests' questions about time, program name and idle threads through the Windows API,
 * each call on its own with no shared state.
 */
#include "system.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

namespace test {

std::tm local_time(std::time_t seconds)
{
    std::tm local{};
    localtime_s(&local, &seconds);
    return local;
}

std::string executable_name()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    // stem() drops folder and last extension: C:\out\tests.exe gives tests.
    return std::filesystem::path(path).stem().string();
}

int idle_thread_count()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        ADD_FAILURE() << "no snapshot of the process's threads (CreateToolhelp32Snapshot: " << GetLastError() << ")";
        // Not 0, which no_idle_thread_left() would take as success.
        return -1;
    }
    int idle = 0;
    THREADENTRY32 entry{};
    // Thread32First fails unless dwSize is set.
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        // The snapshot holds the threads of every process, whatever process ID it was given.
        if (entry.th32OwnerProcessID != GetCurrentProcessId())
            continue;
        // A thread that can't be opened, such as one already gone, isn't counted.
        if (HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID)) {
            idle += GetThreadPriority(thread) == THREAD_PRIORITY_IDLE;
            CloseHandle(thread);
        }
    }
    CloseHandle(snapshot);
    return idle;
}

} // namespace test
