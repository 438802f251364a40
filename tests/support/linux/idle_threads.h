// The threads that run at idle priority, as the program's worker alone does.
#pragma once

#include <sys/types.h>
#include <vector>

namespace test {

// The threads of process `pid` (0: this one) that run at idle priority now (the count of this
// process's is system.h's idle_thread_count()).
std::vector<pid_t> idle_threads(pid_t pid = 0);

} // namespace test
