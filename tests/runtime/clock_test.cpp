// The program's clock as it runs, with no test clock in place: the local date and time, to the
// millisecond.
#include "runtime/Clock.h"
#include "system.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

// The local time now, as days since 30 December 1899, from the calendar's own fields.
TDateTime local_now()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    const std::tm local = test::local_time(seconds);
    // Days from 30 December 1899 to the first of the month, by the proleptic Gregorian calendar.
    auto days_from_civil = [](long y, long m, long d) {
        y -= m <= 2;
        const long era = (y >= 0 ? y : y - 399) / 400;
        const long yoe = y - era * 400;
        const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 693899; // 1899-12-30 is day 0
    };
    const long day = days_from_civil(local.tm_year + 1900L, local.tm_mon + 1L, local.tm_mday);
    const double time = (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 1000.0 + static_cast<double>(ms % 1000);
    return static_cast<double>(day) + time / 86'400'000.0;
}

TEST(Clock, NowIsTheLocalTimeToTheMillisecond)
{
    platform::set_clock(nullptr);
    // A few readings over a third of a second: each within 50 ms of the calendar's time (a clock
    // that kept whole seconds would be off by up to a second nearly every time), and the readings
    // as far apart as the time between them.
    const auto start = std::chrono::steady_clock::now();
    const TDateTime first = Now();
    for (int reading = 0; reading < 8; ++reading) {
        SCOPED_TRACE(reading);
        const TDateTime ours = Now();
        EXPECT_NEAR(ours * 86'400'000.0, local_now() * 86'400'000.0, 50.0);
        const double elapsed_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        EXPECT_NEAR((ours - first) * 86'400'000.0, elapsed_ms, 50.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(37));
    }
    // Where the run says on which side of UTC its zone lies (the Wine runs, in a zone of each
    // sign, since in UTC a local offset of either sign is 0), the local time is at least an
    // hour ahead of UTC, or behind it.
    if (const char* side = std::getenv("TRAMZEL_TEST_ZONE")) {
        using namespace std::chrono;
        const auto utc_ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        const double utc_days = 25'569.0 + static_cast<double>(utc_ms) / 86'400'000.0; // 1970-01-01 is day 25569
        const double ahead_hours = (Now() - utc_days) * 24.0;
        if (std::string(side) == "east")
            EXPECT_GE(ahead_hours, 1.0);
        else
            EXPECT_LE(ahead_hours, -1.0) << "the zone is " << side;
    }
}

} // namespace
