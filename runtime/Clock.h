// The local date and time as the program counts it: days since 30 December 1899, the time of
// day being the fraction, to the millisecond.
#pragma once

#include <functional>

using TDateTime = double;

TDateTime Now();

namespace platform {
// Replaces the system clock behind Now (tests drive time with it); an empty function restores it.
void set_clock(std::function<TDateTime()> clock);
}
