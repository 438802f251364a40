/*
 * Answers questions about a process from Linux itself: the running executable's name and a
 * process's idle-priority threads through /proc, and a time in the local zone.
 */
#include "system.h"
#include "idle_threads.h"

#include <filesystem>
#include <sched.h>

namespace test {

std::tm local_time(std::time_t seconds)
{
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

std::string executable_name()
{
    return std::filesystem::read_symlink("/proc/self/exe").stem().string();
}

std::vector<pid_t> idle_threads(pid_t pid)
{
    std::vector<pid_t> idle;
    std::error_code error;
    const std::string tasks = pid ? "/proc/" + std::to_string(pid) + "/task" : std::string("/proc/self/task");
    // Given `error`, a directory that cannot be opened, as when the process has gone, yields an
    // empty walk.
    for (const auto& entry : std::filesystem::directory_iterator(tasks, error)) {
        const pid_t tid = std::stoi(entry.path().filename().string());
        if (sched_getscheduler(tid) == SCHED_IDLE)
            idle.push_back(tid);
    }
    return idle;
}

int idle_thread_count()
{
    return static_cast<int>(idle_threads().size());
}

} // namespace test
