/*
 * Seeding overwrites the generator's whole state, so randomize calls within the same second start
 * identical sequences.
 */
#include "runtime/Random.h"

#include "runtime/Clock.h"

#include <cmath>

void randomize()
{
    platform::set_random_seed(static_cast<std::uint64_t>(std::floor(Now() * 86'400.0)));
}

namespace platform {

void set_random_seed(std::uint64_t seed)
{
    detail::random_state = seed;
}

} // namespace platform
