// The run-time library's random source: `random(n)` and `randomize`, one generator for the whole
// program. It is a 64-bit linear congruential generator whose top 31 bits are the draw: evenly
// spread over 0 to 2^31 - 1, cheap enough for the stream tool's tens of millions of draws a second.
#pragma once

#include <cstdint>

namespace platform::detail {
inline std::uint64_t random_state = 0;
}

// An integer from 0 to n - 1, the next 31-bit value taken modulo n; 0 when n is 0 (or negative).
inline int random(int n)
{
    auto& state = platform::detail::random_state;
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    auto value = static_cast<std::uint32_t>(state >> 33);
    return n > 0 ? static_cast<int>(value % static_cast<std::uint32_t>(n)) : 0;
}

// Seeds the generator from the clock (`Now`) in whole seconds.
void randomize();

namespace platform {
// The same seeding with a chosen value, for reproducible runs (the stream tool's --seed, tests).
void set_random_seed(std::uint64_t seed);
}
