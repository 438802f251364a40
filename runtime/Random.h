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

namespace platform::detail {
// The high and the low 64 bits of a 64 x 64-bit product, xored: one multiplication where the
// processor has a 128-bit product, four 32 x 32-bit ones where it has not (i686).
inline std::uint64_t folded_product(std::uint64_t a, std::uint64_t b)
{
#ifdef __SIZEOF_INT128__
    __extension__ using Product = unsigned __int128;
    auto product = static_cast<Product>(a) * b;
    return static_cast<std::uint64_t>(product >> 64) ^ static_cast<std::uint64_t>(product);
#else
    const std::uint64_t a_low = a & 0xFFFFFFFFu, a_high = a >> 32, b_low = b & 0xFFFFFFFFu, b_high = b >> 32;
    const std::uint64_t low_low = a_low * b_low, low_high = a_low * b_high;
    const std::uint64_t high_low = a_high * b_low, high_high = a_high * b_high;
    const std::uint64_t middle = (low_low >> 32) + (low_high & 0xFFFFFFFFu) + (high_low & 0xFFFFFFFFu);
    const std::uint64_t high = high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32);
    const std::uint64_t low = (middle << 32) | (low_low & 0xFFFFFFFFu);
    return high ^ low;
#endif
}
} // namespace platform::detail

// The generator's next 64 bits, for a source that makes one wide draw where others make several.
inline std::uint64_t random_bits()
{
    std::uint64_t state = platform::detail::random_state += 0xA0761D6478BD642FULL;
    return platform::detail::folded_product(state, state ^ 0xE7037ED1A0B428DBULL);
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
