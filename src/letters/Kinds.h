// The characters of the kinds that follow nothing: digits (kind 0), the 126 letters and digits
// of kind 2, and any byte (kind 3). The strip (Unit2) and the stream tool draw them the same way.
#pragma once

#include "runtime/Random.h"

#include <array>

// Kind 2's characters, slot by slot: Latin capitals twice (so each comes up twice as often),
// Cyrillic А to я, and the digits.
inline constexpr int sims_count = 126;
inline constexpr std::array<char, sims_count> sims_slots = [] {
    std::array<char, sims_count> slots{};
    for (int i = 0; i <= 25; ++i)
        slots[i] = static_cast<char>(65 + i);
    for (int i = 26; i <= 51; ++i)
        slots[i] = static_cast<char>(39 + i);
    for (int i = 52; i <= 115; ++i)
        slots[i] = static_cast<char>((140 + i) % 256);
    for (int i = 116; i <= 125; ++i)
        slots[i] = static_cast<char>(i - 68);
    return slots;
}();

// Any decimal digit, all ten of them.
inline char random_digit()
{
    return static_cast<char>('0' + random(10));
}

inline char random_byte()
{
    return static_cast<char>(random(256));
}
