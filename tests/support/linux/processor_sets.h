// The processors a thread may run on, read and set (Linux), for the tests of where the worker
// runs.
#pragma once

#include <sched.h>
#include <sys/types.h>
#include <vector>

namespace test {

// The processors the thread `tid` (0: the calling one) may run on.
inline std::vector<int> processors_of(pid_t tid)
{
    cpu_set_t set;
    std::vector<int> cpus;
    if (sched_getaffinity(tid, sizeof set, &set) != 0)
        return cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            cpus.push_back(cpu);
    return cpus;
}

// Holds the calling thread to `cpus`.
inline void hold_this_thread(const std::vector<int>& cpus)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus)
        CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

// Holds the calling thread to `cpus` until the end of the scope.
class HeldTo {
public:
    explicit HeldTo(const std::vector<int>& cpus) : before_(processors_of(0)) { hold_this_thread(cpus); }
    ~HeldTo() { hold_this_thread(before_); }
    HeldTo(const HeldTo&) = delete;
    HeldTo& operator=(const HeldTo&) = delete;

private:
    std::vector<int> before_;
};

} // namespace test
