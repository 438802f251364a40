/*
 * Now asks the clock installed through set_clock or, while that is empty, converts the system's
 * UTC time to local days.
 */
#include "runtime/Clock.h"

#include "os/Os.h"

#include <chrono>

namespace {

constexpr double unix_epoch_in_days = 25569.0; // 1 January 1970 counted from 30 December 1899
constexpr double ms_per_day = 86'400'000.0;

std::function<TDateTime()>& clock_override()
{
    // Built on first use, so static initialisers in other files can already call Now.
    static std::function<TDateTime()> clock;
    return clock;
}

TDateTime system_now()
{
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const long offset = platform::os::local_offset_seconds(ms / 1000);
    // Noon on 2 January 1970, local time, gives 25569 + 1.5 = 25570.5.
    return unix_epoch_in_days + static_cast<double>(ms + offset * 1000LL) / ms_per_day;
}

} // namespace

TDateTime Now()
{
    const auto& clock = clock_override();
    return clock ? clock() : system_now();
}

namespace platform {

void set_clock(std::function<TDateTime()> clock)
{
    clock_override() = std::move(clock);
}

} // namespace platform
