// The run-time library's random source: `random(n)` and `randomize`, one generator for the whole
// program. It is wyrand (a Weyl sequence mixed by one 64 x 64 -> 128-bit multiplication), whose top
// 31 bits are the draw: evenly spread over 0 to 2^31 - 1. Its state only counts up, so successive
// draws do not wait for each other's multiplications; the letter model makes about 30 draws a
// character, so the cost of a draw is the cost of the stream.
#pragma once

#include <cstdint>

namespace platform::detail {
inline std::uint64_t random_state = 0;
}

// The generator's next 64 bits, for a source that makes one wide draw where others make several.
inline std::uint64_t random_bits()
{
    std::uint64_t state = platform::detail::random_state += 0xA0761D6478BD642FULL;
    __extension__ using Product = unsigned __int128;
    auto product = static_cast<Product>(state) * (state ^ 0xE7037ED1A0B428DBULL);
    return static_cast<std::uint64_t>(product >> 64) ^ static_cast<std::uint64_t>(product);
}

// An integer from 0 to n - 1, the next 31-bit value taken modulo n; 0 when n is 0 (or negative).
inline int random(int n)
{
    auto value = static_cast<std::uint32_t>(random_bits() >> 33);
    return n > 0 ? static_cast<int>(value % static_cast<std::uint32_t>(n)) : 0;
}

// Seeds the generator from the clock (`Now`) in whole seconds.
void randomize();

namespace platform {
// The same seeding with a chosen value, for reproducible runs (the stream tool's --seed, tests).
void set_random_seed(std::uint64_t seed);
}
