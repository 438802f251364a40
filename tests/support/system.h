// What the tests ask of the system they run on, answered by support/linux or support/windows,
// whichever the build is for.
#pragma once

#include "eventually.h"

#include <ctime>
#include <string>

namespace test {

// The local calendar time at `seconds` since the epoch.
std::tm local_time(std::time_t seconds);

// The name of this test program, without its folder and its ending.
std::string executable_name();

// How many threads of this process run at idle priority now, as the program's worker alone
// does. A thread that has just been joined may show for a moment more, while the system
// removes it.
int idle_thread_count();

inline bool no_idle_thread_left()
{
    return eventually([] { return idle_thread_count() == 0; }, std::chrono::seconds(5));
}

} // namespace test
