#include "platform/Clock.h"

#include <chrono>
#include <ctime>

namespace {

constexpr double unix_epoch_in_days = 25569.0; // 1 January 1970 counted from 30 December 1899
constexpr double ms_per_day = 86'400'000.0;

std::function<TDateTime()>& clock_override()
{
    static std::function<TDateTime()> clock;
    return clock;
}

TDateTime system_now()
{
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return unix_epoch_in_days + static_cast<double>(ms + local.tm_gmtoff * 1000) / ms_per_day;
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
